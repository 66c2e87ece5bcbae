/*
 * Starts a Firebird server by running a shell script with "start" and a private state folder; its
 * trimmed output becomes name(), which stays empty if the script fails or takes over 60 seconds.
 */
#include "TestFirebirdServer.h"

#include <QProcess>

namespace {
QString script()
{
    return QStringLiteral(KORV_SOURCE_DIR "/scripts/firebird-server.sh");
}
}  // namespace

TestFirebirdServer::TestFirebirdServer()
{
    QProcess start;
    start.start(QStringLiteral("bash"), {script(), QStringLiteral("start"), state_.path()});
    if (start.waitForFinished(60000) && start.exitStatus() == QProcess::NormalExit && start.exitCode() == 0)
        name_ = QString::fromLocal8Bit(start.readAllStandardOutput()).trimmed();
}

TestFirebirdServer::~TestFirebirdServer()
{
    stop();
}

// The destructor calls this as well.
void TestFirebirdServer::stop()
{
    QProcess::execute(QStringLiteral("bash"), {script(), QStringLiteral("stop"), state_.path()});
}
