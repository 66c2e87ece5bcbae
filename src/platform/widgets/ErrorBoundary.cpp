#include "ErrorBoundary.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "MessageDialogs.h"
#include "process/Termination.h"

QString ExceptionMessage(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

void ShowErrorMessage(const QString& text)
{
    ShowMessageBox(text, QCoreApplication::applicationName(), MessageIcon::Error, MbOk);
}

namespace {
void endEventLoops(int exitCode)
{
    // Queued, so that it also ends a main loop that has not started yet;
    // exit() leaves every running loop, modal ones included.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

// An error shows the default error message, except while the program is
// ending on a signal: the error is then the cancelled work, and nothing more
// is shown.
void report(const QString& text)
{
    if (termination::Requested())
        endEventLoops(termination::ExitCode());
    else
        ShowErrorMessage(text);
}

void runCleanup(const std::function<void()>& cleanup)
{
    if (!cleanup)
        return;
    try {
        cleanup();
    } catch (const std::exception& error) {
        report(ExceptionMessage(error));
    }
}
}  // namespace

bool RunGuarded(const std::function<void()>& handler, const std::function<void()>& cleanup)
{
    try {
        handler();
        return true;
    } catch (const ApplicationExit& exit) {
        runCleanup(cleanup);
        endEventLoops(exit.exitCode());
    } catch (const std::exception& error) {
        runCleanup(cleanup);
        report(ExceptionMessage(error));
    } catch (...) {
        runCleanup(cleanup);
        report(QStringLiteral("Unknown error"));
    }
    return false;
}
