#pragma once
// The command line of the tools beside the program, read one way by all of
// them.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <optional>

// Reads the application's arguments into `parser`, which holds the tool's
// description, positional arguments and options; the help option is added
// here. With --help (or -h) the tool's options go to the standard output and
// the answer is 0; an unknown option or one without its value is named on
// the standard error and the answer is 2. Otherwise the answer is empty and
// the tool runs with what the parser holds.
std::optional<int> ReadToolCommandLine(QCommandLineParser& parser, const QCoreApplication& app);

// A refused command line: "<tool>: <reason>" and where the options are
// listed, on the standard error; answers 2.
int ToolUsageError(const QString& reason);
