#include "ErrorBoundary.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "MessageDialogs.h"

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
        QMetaObject::invokeMethod(app, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

void runCleanup(const std::function<void()>& cleanup)
{
    if (!cleanup)
        return;
    try {
        cleanup();
    } catch (const std::exception& error) {
        ShowErrorMessage(ExceptionMessage(error));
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
        ShowErrorMessage(ExceptionMessage(error));
    } catch (...) {
        runCleanup(cleanup);
        ShowErrorMessage(QStringLiteral("Unknown error"));
    }
    return false;
}
