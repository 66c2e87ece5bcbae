// A statement run that does not end as planned: a signal to end the program
// while the run waits inside the database (embedded and server mode) or
// while its server no longer answers, and the server stopping in the middle
// of a run. Either way the run ends within seconds, the wait window is gone,
// no dataset keeps half its rows, no report is shown and nothing is written.

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QPushButton>

#include <unistd.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "UAguardeVista.h"
#include "UQuadro1.h"
#include "WindowFixture.h"
#include "fixtures/FixtureDatabase.h"
#include "process/Termination.h"
#include "support/StallingRelay.h"
#include "support/TestFirebirdServer.h"

namespace {

// Every file below `folder`, with its size.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files << it.filePath() + QLatin1Char(' ') + QString::number(it.fileInfo().size());
    }
    files.sort();
    return files;
}

// Statement 1 on a few revenue codes, so that its run takes several passes.
void addRevenues(const StatementDatabase& db)
{
    db.exec(
        QStringLiteral("insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1112.02.00.00', 'IPTU', NULL);\n"
                       "insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1112.04.00.00', 'IRRF', NULL);\n"));
    db.addJournal({
        {.BALCO = "291110000", .CODRE = "11120200", .CREDI = 1500},
        {.BALCO = "291110000", .CODRE = "11120400", .CREDI = 700},
        {.BALCO = "191140000", .CODRE = "11120200", .DEBIT = 100},
    });
}

class SignalDuringARun : public WindowFixture {
protected:
    explicit SignalDuringARun(const QString& server = QString()) : WindowFixture(server) {}
    void TearDown() override { termination::Reset(); }

    void run(int signal)
    {
        addRevenues(db);
        // Another user holds a revenue row that the run's revenue update has
        // to change: the run waits inside the database for as long as that
        // transaction lasts.
        SqlConnection other;
        ConfigureFixtureConnection(other, dm->Conexao.param(QStringLiteral("Database")));
        other.startTransaction();
        other.execute(QStringLiteral("update RECTAB set NOMRE = 'IPTU' where CODRE = '1112.02.00.00'"));

        termination::Install();
        TFrmQuadro1 window;
        window.show();
        pickQuarter(window, 0);
        const QStringList before = filesBelow(db.dataFolder() + QStringLiteral(".."));
        std::thread sender([signal] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            ::kill(::getpid(), signal);
        });
        QElapsedTimer clock;
        clock.start();
        window.BtnImprimir->click();
        sender.join();

        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_TRUE(messages.shown.empty());  // the program is ending: nothing more to say
        EXPECT_EQ(frmAguardeVista, nullptr);
        EXPECT_TRUE(previews.empty());
        EXPECT_EQ(window.dataSet(QStringLiteral("cdsQ1")).recordCount(), 0);
        EXPECT_EQ(filesBelow(db.dataFolder() + QStringLiteral("..")), before);
        EXPECT_EQ(QCoreApplication::exec(), 128 + signal);

        // The run's revenue update was rolled back.
        other.rollback();
        termination::Reset();
        EXPECT_EQ(db.revenueNumbers(), QStringList({"1112.02.00.00=", "1112.04.00.00="}));
    }
};

TEST_F(SignalDuringARun, EmbeddedEndsTheRunAndTheProgram)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        run(signal);
        previews.clear();
        db.exec(QStringLiteral("delete from CONDIA_TCE;\ndelete from RECTAB;\n"));
    }
}

class SignalDuringAServerRun : public SignalDuringARun {
protected:
    SignalDuringAServerRun() : SignalDuringARun(qEnvironmentVariable("KORV_TEST_SERVER")) {}
};

TEST_F(SignalDuringAServerRun, ServerEndsTheRunAndTheProgram)
{
    if (qEnvironmentVariableIsEmpty("KORV_TEST_SERVER"))
        GTEST_SKIP() << "no Firebird server started for this run";
    run(SIGTERM);
}

// A server of the test's own, started before the data module connects to it.
struct OwnServer {
    TestFirebirdServer server;
};

class ServerStopsDuringARun : public OwnServer, public WindowFixture {
protected:
    ServerStopsDuringARun() : WindowFixture(server.name()) {}
};

// The server may go before the run has read what it needs (the run fails
// and its table is emptied) or after the reads ahead on the print's extra
// attachments brought every row (the table is complete, the report's own
// reads fail): never part of the rows.
TEST_F(ServerStopsDuringARun, TheRunEndsWithTheDatabasesErrorAndLeavesNothingHalfDone)
{
    if (qEnvironmentVariableIsEmpty("KORV_TEST_SERVER"))
        GTEST_SKIP() << "no Firebird server started for this run";
    ASSERT_FALSE(server.name().isEmpty());
    addRevenues(db);
    TFrmQuadro1 window;
    window.show();
    pickQuarter(window, 0);
    window.BtnImprimir->click();  // undisturbed: every row
    DataSet& cdsQ1 = window.dataSet(QStringLiteral("cdsQ1"));
    const QStringList complete = TableRows(cdsQ1);
    ASSERT_EQ(previews.size(), 1u);
    previews.clear();
    const QStringList before = filesBelow(db.dataFolder() + QStringLiteral(".."));

    // The server goes away once the run has put its first row in the table.
    int posted = 0;
    cdsQ1.setOnCalcFields([&](DataSet&) {
        if (++posted == 1)
            server.stop();
    });
    bool waitShownDuringMessage = true;
    messages.onShow = [&](const MessageRequest&) { waitShownDuringMessage = frmAguardeVista != nullptr; };
    QElapsedTimer clock;
    clock.start();
    window.BtnImprimir->click();

    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_GE(posted, 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("connection"), Qt::CaseInsensitive))
        << messages.shown[0].text.toStdString();
    EXPECT_FALSE(waitShownDuringMessage);
    EXPECT_TRUE(previews.empty());
    const QStringList rows = TableRows(cdsQ1);
    EXPECT_TRUE(rows.isEmpty() || rows == complete) << rows.join('\n').toStdString();
    EXPECT_EQ(filesBelow(db.dataFolder() + QStringLiteral("..")), before);
}

// A relay between the data module and the run's server, made before the
// data module connects through it.
struct Relay {
    StallingRelay relay{qEnvironmentVariable("KORV_TEST_SERVER")};
};

class ServerStopsAnsweringDuringARun : public Relay, public WindowFixture {
protected:
    ServerStopsAnsweringDuringARun() : WindowFixture(relay.name()) {}
    void TearDown() override
    {
        relay.resume();  // the data module detaches through it at the end
        termination::Reset();
    }
};

// The server stops answering once the run has put its first row in the
// table (the cancel a signal sends then never reaches it), and the program
// is told to end: the run still ends within seconds, the wait window is
// gone, nothing is said or shown, the table holds none or all of its rows,
// nothing is written, and the event loops end with 128 + SIGTERM.
TEST_F(ServerStopsAnsweringDuringARun, ASignalEndsTheRunWithinSeconds)
{
    if (relay.name().isEmpty())
        GTEST_SKIP() << "no Firebird server started for this run";
    addRevenues(db);
    TFrmQuadro1 window;
    window.show();
    pickQuarter(window, 0);
    window.BtnImprimir->click();  // undisturbed: every row
    DataSet& cdsQ1 = window.dataSet(QStringLiteral("cdsQ1"));
    const QStringList complete = TableRows(cdsQ1);
    ASSERT_EQ(previews.size(), 1u);
    previews.clear();
    const QStringList before = filesBelow(db.dataFolder() + QStringLiteral(".."));

    termination::Install();
    using Clock = std::chrono::steady_clock;
    std::atomic<Clock::rep> signalled{0};
    std::atomic<bool> returned{false};
    std::thread sender;
    int posted = 0;
    cdsQ1.setOnCalcFields([&](DataSet&) {
        if (++posted > 1)
            return;
        relay.stall();
        sender = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            signalled = Clock::now().time_since_epoch().count();
            ::kill(::getpid(), SIGTERM);
            // Should the run not end, the server answers again after a
            // while: the test fails instead of waiting for ever.
            for (int i = 0; i < 200 && !returned; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            relay.resume();
        });
    });
    window.BtnImprimir->click();
    returned = true;
    const auto elapsed = Clock::now().time_since_epoch() - Clock::duration(signalled.load());
    sender.join();

    EXPECT_GE(posted, 1);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 5000);
    EXPECT_TRUE(messages.shown.empty());  // the program is ending: nothing more to say
    EXPECT_EQ(frmAguardeVista, nullptr);
    EXPECT_TRUE(previews.empty());
    const QStringList rows = TableRows(cdsQ1);
    EXPECT_TRUE(rows.isEmpty() || rows == complete) << rows.join('\n').toStdString();
    EXPECT_EQ(filesBelow(db.dataFolder() + QStringLiteral("..")), before);
    EXPECT_EQ(QCoreApplication::exec(), 128 + SIGTERM);
}

}  // namespace
