#pragma once
#include <QString>

// Opens the topic (for example "::/korv8.htm") of the help file in the
// program folder, or tells the user the file is missing. The statement
// windows and the shell's windows share it.
void AbreAjuda(const QString& Topico);
