// A statement run that does not end as planned: a signal to end the program
// while the run waits inside the database (embedded and server mode), and
// the server stopping in the middle of a run. Either way the run ends within
// seconds, the wait window is gone, no dataset keeps half its rows, no
// report is shown and nothing is written.

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QPushButton>

#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

#include "UAguardeVista.h"
#include "UQuadro1.h"
#include "WindowFixture.h"
#include "fixtures/FixtureDatabase.h"
#include "process/Termination.h"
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
    db.exec(QStringLiteral("insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1112.02.00.00', 'IPTU', NULL);\n"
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

}  // namespace
