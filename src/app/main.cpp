#include <QApplication>
#include <cstdio>

// The start-up sequence and the main window come with the application shell.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    std::fputs("Tremalvorine: the main window is not yet available.\n", stderr);
    return 1;
}
