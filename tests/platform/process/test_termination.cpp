// Ending on a signal: the watcher records SIGTERM, SIGINT or SIGHUP, the
// statement running on an open connection is cancelled, no new work starts,
// the transaction still rolls back and the connection closes, and the event
// loops end with 128 + the signal. In embedded and server mode. The
// database client never shuts itself down on such a signal.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <dlfcn.h>
#include <ibase.h>
#include <thread>
#include <unistd.h>

#include "firebird/DatabaseError.h"
#include "firebird/SqlQuery.h"
#include "fixtures/FixtureDatabase.h"
#include "process/Termination.h"

namespace {

// Far more rows than any test waits for: only a cancel ends it soon.
const QString kEndlessCount = QStringLiteral(
    "select count(*) from RDB$TYPES a, RDB$TYPES b, RDB$TYPES c, RDB$TYPES d, RDB$TYPES e");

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
