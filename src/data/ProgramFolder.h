#pragma once
#include <QString>

// The folder of the running program, with a trailing separator. KORV.INI, the
// driver module and the help file are looked for there. Tests point it at a
// temporary folder so that each test has a program folder of its own.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);  // empty: the executable's folder again
