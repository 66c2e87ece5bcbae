// The parts of a statement window's run that do not depend on the
// statement: the quarter dates, the journal check, statement 1's
// revenue-table update, a run that fails halfway, and composition on a
// temporary dataset.

#include <gtest/gtest.h>
#include <QFile>

#include "BaseDadosConfig.h"
#include "ProgramFolder.h"
#include "StatementRun.h"
#include "UClasseEnsinoQuadro1.h"
#include "firebird/DatabaseError.h"
#include "fixtures/StatementDatabase.h"

namespace {

TEST(QuarterDates, GiveTheFirstAndLastDayOfTheQuarter)
{
    struct Case {
        int quarter;
        const char* year;
        QDate ini, fim;
    };
    const Case cases[] = {
        {1, "2014", QDate(2014, 1, 1), QDate(2014, 3, 31)},
        {2, "2014", QDate(2014, 4, 1), QDate(2014, 6, 30)},
        {3, "2014", QDate(2014, 7, 1), QDate(2014, 9, 30)},
        {4, "2014", QDate(2014, 10, 1), QDate(2014, 12, 31)},
    };
    for (const Case& c : cases) {
        QDate ini, fim;
        QuarterDates(c.quarter, QString::fromLatin1(c.year), ini, fim);
        EXPECT_EQ(ini, c.ini) << c.quarter;
        EXPECT_EQ(fim, c.fim) << c.quarter;
    }
    QDate ini(2000, 1, 1), fim(2000, 1, 1);
    EXPECT_THROW(QuarterDates(1, QStringLiteral("2O14"), ini, fim), ConversionError);
    EXPECT_EQ(fim, QDate(2000, 1, 1));  // the dates keep their values
}

// The statement table has one row per statement, in the statement list's
// order, each under its own key, and finds a row by its key.
TEST(StatementTable, OneRowPerStatementInTheListsOrder)
{
    const char* const keys[] = {"1", "2", "3", "4", "5", "5.1", "6", "7", "9"};
    ASSERT_EQ(StatementRuns().size(), static_cast<int>(std::size(keys)));
    for (int i = 0; i < StatementRuns().size(); ++i) {
        const StatementRun& run = StatementRuns()[i];
        EXPECT_EQ(run.number, QLatin1String(keys[i]));
        EXPECT_EQ(static_cast<int>(run.id), i);
        EXPECT_EQ(&StatementRunOf(run.id), &run);
        EXPECT_EQ(FindStatementRun(run.number), &run);
    }
    EXPECT_EQ(FindStatementRun(QStringLiteral("8")), nullptr);
}

class StatementRunTest : public ::testing::Test {
protected:
    StatementDatabase db;
};

TEST_F(StatementRunTest, WhenShownTheWindowReadsTheYearAgainAndTheStatement2Option)
{
    EXPECT_EQ(ReadFiscalYear(), "2014");
    db.exec(QStringLiteral("update CADCLI set MEXER = '2015';"));
    EXPECT_EQ(ReadFiscalYear(), "2015");  // the municipality record is read afresh

    QFile ini(ProgramFolder() + QStringLiteral("KORV.INI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray connection = ini.readAll();
    ini.close();
    const auto writeOption = [&](const char* line) {
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(connection + "\r\n[TREMALVORINE]\r\n" + line + "\r\n");
        ini.close();
    };
    ParamQuadro2 = QStringLiteral("X");
    LoadParamQuadro2();
    EXPECT_EQ(ParamQuadro2, "O");  // no option in the file
    writeOption("QUADRO2=");
    LoadParamQuadro2();
    EXPECT_EQ(ParamQuadro2, "O");  // an empty option
    writeOption("QUADRO2=C");
    LoadParamQuadro2();
    EXPECT_EQ(ParamQuadro2, "C");
}

TEST_F(StatementRunTest, TheJournalCheckComparesMonthsOnly)
{
    EXPECT_FALSE(JournalCoversPeriod(QDate(2014, 3, 31)));  // empty journal

    struct Case {
        const char* lastEntry;
        QDate end;
        bool accepted;
    };
    const Case cases[] = {
        {"15.03.2014", QDate(2014, 3, 31), true},   // same month, days not compared
        {"15.03.2014", QDate(2014, 4, 30), false},  // a later month
        {"31.12.2013", QDate(2014, 3, 31), true},   // years not compared
    };
    for (const Case& c : cases) {
        db.exec(QStringLiteral("delete from CONDIA_TCE;"));
        db.addJournal({{.BALCO = "111110000", .DATAE = QString::fromLatin1(c.lastEntry)},
                       {.BALCO = "111110000", .DATAE = "02.01.2013"}});
        EXPECT_EQ(JournalCoversPeriod(c.end), c.accepted) << c.lastEntry;
    }
}

TEST_F(StatementRunTest, TheRevenueUpdateRewritesOnlyDottedCodes)
{
    db.exec(
        QStringLiteral("insert into RECTAB (CODRE, CODRENUMERO) values ('1112.02.00.00', NULL);\n"
                       "insert into RECTAB (CODRE, CODRENUMERO) values ('1113.05.01.02', '9');\n"
                       "insert into RECTAB (CODRE, CODRENUMERO) values ('1722.01.01.00', '1722010100');\n"
                       "insert into RECTAB (CODRE, CODRENUMERO) values ('11139900', '1113990000');\n"
                       "insert into RECTAB (CODRE, CODRENUMERO) values ('1112-03-00-00', NULL);\n"
                       "insert into RECTAB (CODRE, CODRENUMERO) values ('1112.0A.00.00', 'X');\n"
                       "insert into RECTAB (CODRE, CODRENUMERO) values ('1112.02.00', 'Y');\n"));
    UpdateRevenueCodes();
    EXPECT_EQ(db.revenueNumbers(),
              QStringList({"1112-03-00-00=", "1112.02.00=Y", "1112.02.00.00=1112020000", "1112.0A.00.00=X",
                           "1113.05.01.02=1113050102", "11139900=1113990000", "1722.01.01.00=1722010100"}));
    EXPECT_FALSE(dm->Conexao.inTransaction());
}

TEST_F(StatementRunTest, AFailedRevenueUpdateChangesNothing)
{
    // The rebuilt number of the first code is already held by another row:
    // the unique key refuses it, and the row updated before is rolled back.
    db.exec(
        QStringLiteral("insert into RECTAB (CODRE, CODRENUMERO) values ('1113.05.00.00', NULL);\n"
                       "insert into RECTAB (CODRE, CODRENUMERO) values ('1112.02.00.00', NULL);\n"
                       "insert into RECTAB (CODRE, CODRENUMERO) values ('OUTRO', '1112020000');\n"));
    const QStringList before = db.revenueNumbers();
    EXPECT_THROW(UpdateRevenueCodes(), DatabaseError);
    EXPECT_FALSE(dm->Conexao.inTransaction());
    EXPECT_EQ(db.revenueNumbers(), before);

    // The connection goes on working: with the conflict gone the update runs.
    db.exec(QStringLiteral("delete from RECTAB where CODRE = 'OUTRO';"));
    UpdateRevenueCodes();
    EXPECT_EQ(db.revenueNumbers(), QStringList({"1112.02.00.00=1112020000", "1113.05.00.00=1113050000"}));
}

TEST_F(StatementRunTest, ARunThatFailsHalfwayLeavesItsTablesEmpty)
{
    db.addJournal({{.BALCO = "291110000", .CODRE = "11120200", .CREDI = 1500},
                   {.BALCO = "291110000", .CODRE = "17220101", .CREDI = 10}});
    const StatementRun& run = *FindStatementRun(QStringLiteral("1"));
    const StatementTables tables(run);
    const StatementPeriod period{QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 3, 31), 1};
    run.run(tables.pointers(), period);
    const QStringList complete = TableRows(tables[0]);
    ASSERT_GT(complete.size(), 3);

    // The third row fails as a lost connection would, with rows in the table.
    int posted = 0;
    tables[0].setOnCalcFields([&](DataSet&) {
        if (++posted == 3)
            throw DatabaseError(QStringLiteral("Error reading data from the connection."));
    });
    EXPECT_THROW(run.run(tables.pointers(), period), DatabaseError);
    EXPECT_EQ(posted, 3);
    EXPECT_TRUE(TableRows(tables[0]).isEmpty());

    tables[0].setOnCalcFields(nullptr);
    run.run(tables.pointers(), period);
    EXPECT_EQ(TableRows(tables[0]), complete);
}

TEST_F(StatementRunTest, ACompositionRunsTheStatementOnATemporaryWithTheCallersPeriod)
{
    db.addJournal({{.BALCO = "291110000", .CODRE = "11120200", .CREDI = 1234.56},
                   {.BALCO = "291110000", .CODRE = "17220101", .CREDI = 10},
                   {.BALCO = "291110000", .DATAE = "01.04.2014", .CODRE = "11120200", .CREDI = 5}});

    // A composing computation's period: the end bounds the sums, the
    // divisor divides them; a composition for another period before it
    // leaves nothing behind.
    const StatementPeriod ano{"2014", QDate(2014, 1, 1), QDate(2014, 12, 31), 1};
    const StatementPeriod marco{"2014", QDate(2014, 1, 1), QDate(2014, 3, 31), 1000};
    const struct {
        const StatementPeriod& periodo;
        QVector<double> total;  // PREV_INICIAL and ACUMULADO of line 50
        double linha4;
    } cases[] = {
        {ano, {1249.56, 0.0}, 1239.56},
        {marco, {1.24, 0.0}, 1.23},  // leading zeros in the filter's number; 1.23 + 0.01
        {ano, {1249.56, 0.0}, 1239.56},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.periodo.DataFim.toString(Qt::ISODate).toStdString());
        TemporaryTable composto(TEnsinoQ1::GeraQuadro, c.periodo);
        DataSet& temporario = composto.table();
        EXPECT_EQ(SumOverFilter(temporario, "SEQ = 0050", {"PREV_INICIAL", "ACUMULADO"}), c.total);
        EXPECT_EQ(SumOverFilter(temporario, "SEQ = 4", {"PREV_INICIAL"}), QVector<double>({c.linha4}));
        EXPECT_EQ(TableRows(temporario).size(), 1);  // the filter stays on
    }
}

}  // namespace
