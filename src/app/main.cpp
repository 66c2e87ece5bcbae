#include <QApplication>

#include "Tremalvorine.h"
#include "process/Termination.h"

int main(int argc, char* argv[])
{
    // The arguments as given: Qt takes its own options out of argv, and a
    // user's name must reach the program whatever it reads.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    termination::Install();  // before any thread starts
    QApplication app(argc, argv);
    return RunTremalvorine(arguments);
}
