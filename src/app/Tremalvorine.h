#pragma once
#include <QStringList>

// The program's start-up: the driver-module check, the optional package
// window, the application's title, the data module, the main window and the
// event loop, in that order. `arguments` is the command line as given, the
// program first (1 the launch token, 2 the hidden switch "plovek", 3 the
// user's name). Needs a QApplication. Answers the exit code: 0 once the
// main window has closed, non-zero on every fatal path.
int RunTremalvorine(const QStringList& arguments);
