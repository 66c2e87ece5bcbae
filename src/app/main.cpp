#include <QApplication>

#include "Tremalvorine.h"
#include "files/FileSet.h"
#include "firebird/SqlConnection.h"
#include "process/Termination.h"

int main(int argc, char* argv[])
{
    // The arguments as given: Qt takes its own options out of argv, and a
    // user's name must reach the program whatever it reads.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    termination::Install();  // before any thread starts
    // A signal stops a commit of files that has changed nothing yet.
    SetStopRequest(termination::Requested);
    QApplication app(argc, argv);
    const int code = RunTremalvorine(arguments);
    EndDatabaseClients();
    // A signal ends the program with its own code, whatever was on the
    // screen when it came (a start-up message it closed included).
    return termination::Requested() ? termination::ExitCode() : code;
}
