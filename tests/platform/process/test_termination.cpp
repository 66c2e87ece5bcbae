// Ending on a signal: the watcher records SIGTERM, SIGINT or SIGHUP, the
// statement running on an open connection is cancelled, no new work starts,
// the transaction still rolls back and the connection closes, and the event
// loops end with 128 + the signal. In embedded and server mode, and with a
// server that stopped answering. The database client never shuts itself
// down on such a signal.

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <dlfcn.h>
#include <ibase.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "firebird/DatabaseError.h"
#include "firebird/QueryPrefetch.h"
#include "firebird/SqlQuery.h"
#include "fixtures/FixtureDatabase.h"
#include "process/Termination.h"
#include "support/StallingRelay.h"

namespace {

// Far more rows than any test waits for: only a cancel ends it soon.
const QString kEndlessCount =
    QStringLiteral("select count(*) from RDB$TYPES a, RDB$TYPES b, RDB$TYPES c, RDB$TYPES d, RDB$TYPES e");

int rowsOf(SqlConnection& db, const QString& table)
{
    SqlQuery query;
    query.setConnection(&db);
    query.setSql(QStringLiteral("select count(*) as N from ") + table);
    query.open();
    return static_cast<int>(query.fieldByName(QStringLiteral("N")).asInteger());
}

class TerminationTest : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { termination::Reset(); }

    // The database in embedded mode, or through the run's server.
    QString database()
    {
        const QString file = dir.filePath(QStringLiteral("T.FDB"));
        SqlConnection creator;
        CreateFixtureDatabase(creator, file);
        const QString server = qEnvironmentVariable("KORV_TEST_SERVER");
        return server.isEmpty() || !withServer ? file : server + QLatin1Char(':') + file;
    }

    QTemporaryDir dir;
    bool withServer = false;
};

void runAndSignal(const QString& database, int signal)
{
    SqlConnection db;
    ConfigureFixtureConnection(db, database);
    termination::Install();
    db.startTransaction();
    db.execute(QStringLiteral("insert into LOGO (LOGO, MOSTRA) values (null, 'S')"));

    std::thread sender([signal] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(::getpid(), signal);
    });
    QElapsedTimer clock;
    clock.start();
    SqlQuery endless;
    endless.setConnection(&db);
    endless.setSql(kEndlessCount);
    EXPECT_THROW(endless.open(), DatabaseError);
    sender.join();
    EXPECT_LT(clock.elapsed(), 10000);

    EXPECT_TRUE(termination::Requested());
    EXPECT_EQ(termination::ExitCode(), 128 + signal);
    EXPECT_THROW(db.execute(QStringLiteral("delete from LOGO")), DatabaseError);  // no new work
    // The cancels go on while the program ends; they never break the
    // rollback or the detach.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_NO_THROW(db.rollback());
    EXPECT_NO_THROW(db.close());
    EXPECT_EQ(QCoreApplication::exec(), 128 + signal);  // the loops end with the signal's code

    termination::Reset();
    SqlConnection check;
    ConfigureFixtureConnection(check, database);
    EXPECT_EQ(rowsOf(check, QStringLiteral("LOGO")), 0);  // rolled back
}

TEST_P(TerminationTest, EmbeddedAStatementRunningWhenTheSignalComesIsCancelled)
{
    runAndSignal(database(), GetParam());
}

TEST_P(TerminationTest, ServerAStatementRunningWhenTheSignalComesIsCancelled)
{
    if (qEnvironmentVariableIsEmpty("KORV_TEST_SERVER"))
        GTEST_SKIP() << "no Firebird server started for this run";
    withServer = true;
    runAndSignal(database(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

// A server that stops answering while a print reads: the cancels the signal
// sends travel over connections the server no longer reads. The connections
// are closed on this side instead, so the read of the asking thread's
// attachment and those of the extra attachments reading ahead all fail
// within seconds, and the extra attachments' threads end.
TEST(ServerStopsAnswering, EveryAttachmentsReadEndsSoonAfterTheSignal)
{
    const QString server = qEnvironmentVariable("KORV_TEST_SERVER");
    if (server.isEmpty())
        GTEST_SKIP() << "no Firebird server started for this run";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("T.FDB"));
    {
        SqlConnection creator;
        CreateFixtureDatabase(creator, file);
    }
    StallingRelay relay(server);
    ASSERT_FALSE(relay.name().isEmpty());
    SqlConnection own;
    ConfigureFixtureConnection(own, relay.name() + QLatin1Char(':') + file);
    own.open();
    termination::Install();

    // Rows without end in the time of a test, sent a batch for each fetch:
    // between batches the server waits for the client, doing nothing.
    const QString rows =
        QStringLiteral("select a.RDB$TYPE_NAME from RDB$TYPES a, RDB$TYPES b, RDB$TYPES c, RDB$TYPES d");
    QueryPrefetch prefetch(own, 2);
    // The asking thread reads the first itself; each worker one of the others.
    prefetch.submit(
        {{rows, 0, 1}, {rows + QStringLiteral(" where 1 = 1"), 1, 1}, {rows + QStringLiteral(" where 2 = 2"), 2, 1}});
    QElapsedTimer clock;
    clock.start();
    while (prefetch.statistics().workers < 2 && clock.elapsed() < 30000)
        QThread::msleep(20);
    ASSERT_EQ(prefetch.statistics().workers, 2);
    std::atomic<bool> failed{false};
    std::atomic<bool> ended{false};
    std::thread asking([&] {
        try {
            prefetch.take(rows, own);
        } catch (const DatabaseError&) {
            failed = true;
        }
        ended = true;
    });
    QThread::msleep(500);  // all three read
    relay.stall();
    QThread::msleep(200);

    clock.restart();
    ::kill(::getpid(), SIGTERM);
    while (!ended && clock.elapsed() < 10000)
        QThread::msleep(20);
    const qint64 readEnded = clock.elapsed();
    if (!ended)
        relay.resume();  // the server takes the cancels: a failure, not a hang
    asking.join();
    prefetch.stop();
    const qint64 workersEnded = clock.elapsed();

    EXPECT_TRUE(failed);
    EXPECT_LT(readEnded, 5000);
    EXPECT_LT(workersEnded, 5000);
    EXPECT_EQ(QCoreApplication::exec(), 128 + SIGTERM);
    termination::Reset();
}

// The client library starts a shutdown of its own when its signal handlers
// see SIGINT or SIGTERM. The program ends on those signals its own way and
// shuts the client down itself, last: the client's shutdown for a signal is
// refused, and the open connection goes on working.
TEST(ClientShutdown, TheClientsOwnShutdownOnASignalIsRefused)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("T.FDB"));
    SqlConnection db;
    CreateFixtureDatabase(db, file);
    void* client = ::dlopen("libfbclient.so.2", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(client, nullptr);
    using Shutdown = int (*)(unsigned, int);
    const auto shutdown = reinterpret_cast<Shutdown>(::dlsym(client, "fb_shutdown"));
    ASSERT_NE(shutdown, nullptr);
    EXPECT_NE(shutdown(0, fb_shutrsn_signal), 0);
    EXPECT_EQ(rowsOf(db, QStringLiteral("LOGO")), 0);
    SqlConnection another;
    ConfigureFixtureConnection(another, file);
    EXPECT_NO_THROW(another.open());
    ::dlclose(client);
}

}  // namespace
