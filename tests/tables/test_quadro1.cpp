// Statement 1 (tax revenues) on a small journal whose rows are worked out by
// hand: detail rows per revenue code, the three passes merged, formula rows,
// the period bound, the unit rounding, and the window's run with its
// revenue-table update.

#include <gtest/gtest.h>

#include "StatementRun.h"
#include "UClasseEnsinoQuadro1.h"
#include "fixtures/StatementDatabase.h"

namespace {

class Quadro1Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Dotted codes whose numbers the window's update rebuilds, and one
        // code of another shape that keeps the number it has.
        db.exec(QStringLiteral(
            "insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1112.02.00.00', 'IPTU', NULL);\n"
            "insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1113.05.00.00', 'ISS', '0000000000');\n"
            "insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('11139900', 'OUTRO', '1113990000');\n"
            "insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1911.38.00.00', 'MULTAS', NULL);\n"
            "insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1931.11.00.00', 'DIVIDA IPTU', NULL);\n"
            "insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1721.01.02.00', 'FPM', NULL);\n"
            "insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1722.01.01.00', 'ICMS', NULL);\n"));
        db.addJournal({
            {.BALCO = "291110000", .CODRE = "11120200", .CREDI = 1004},              // IPTU initial forecast
            {.BALCO = "291120000", .CODRE = "11120200", .CREDI = 200},               // IPTU forecast update
            {.BALCO = "291110000", .CODRE = "11130500", .CREDI = 1004},              // ISS initial forecast
            {.BALCO = "191140000", .CODRE = "11120200", .DEBIT = 150, .CREDI = 50},  // IPTU collected
            {.BALCO = "191140000", .CODRE = "11139900", .DEBIT = 70},  // collected only: a later pass's key
            {.BALCO = "191140000", .DATAE = "01.04.2014", .CODRE = "11120200", .DEBIT = 999},  // after the end
            {.BALCO = "291110000", .CODRE = "19113800", .CREDI = 40},                          // fines: 1911 counts...
            {.BALCO = "291110000", .CODRE = "19113500", .CREDI = 33},                          // ...but not 191135
            {.BALCO = "191140000", .CODRE = "19311100", .DEBIT = 25},                          // active debt collected
            {.BALCO = "291130000", .CODRE = "17210102", .CREDI = 300},  // deduction: quadro 2 forecasts only
            {.BALCO = "191140000", .CODRE = "17220101", .DEBIT = 500},  // state transfer collected
            {.BALCO = "191150000", .CODRE = "17220101", .DEBIT = 80},   // its deduction collected
            {.BALCO = "291110000", .CODRE = "17213600", .CREDI = 60},   // federal transfer without a name
        });
    }

    QStringList run(qint32 divisor)
    {
        const StatementPeriod period{QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 3, 31), divisor};
        FindStatementRun(QStringLiteral("1"))->run({&cdsQ1}, period);
        return TableRows(cdsQ1);
    }

    StatementDatabase db;
    DataSet cdsQ1;
};

const QString kDetail(11, u' ');

TEST_F(Quadro1Test, BuildsBothQuadrosFromTheJournal)
{
    const QStringList expected = {
        "1 | 1 | null | A) RECEITAS TOTAIS DE IMPOSTOS E TRANSFERÊNCIAS | null | null | null",
        "1 | 2 | null |     PROPRIOS | 2048 | 2248 | 195",
        "1 | 3 | null |        IMPOSTOS | 2008 | 2208 | 170",
        "1 | 4 | 11120200 | " + kDetail + "11120200 - IPTU | 1004 | 1204 | 100",
        "1 | 4 | 11130500 | " + kDetail + "11130500 - ISS | 1004 | 1004 | 0",
        "1 | 4 | 11139900 | " + kDetail + "11139900 - OUTRO | 0 | 0 | 70",
        "1 | 10 | null |        DÍVIDA ATIVA DE IMPOSTOS | 0 | 0 | 25",
        "1 | 11 | 19311100 | " + kDetail + "19311100 - DIVIDA IPTU | 0 | 0 | 25",
        "1 | 20 | null |        JUROS E MULTAS DE IMPOSTOS E DE DÍVIDA ATIVA DE IMPOSTOS | 40 | 40 | 0",
        "1 | 21 | 19113800 | " + kDetail + "19113800 - MULTAS | 40 | 40 | 0",
        "1 | 30 | null |     TRANSFERÊNCIAS | 60 | 60 | 500",
        "1 | 31 | null |        FEDERAIS | 60 | 60 | 0",
        "1 | 32 | 17213600 | " + kDetail + "17213600 -  | 60 | 60 | 0",
        "1 | 40 | null |        ESTADUAIS | 0 | 0 | 500",
        "1 | 41 | 17220101 | " + kDetail + "17220101 - ICMS | 0 | 0 | 500",
        "1 | 50 | null | TOTAL DE RECEITAS | 2108 | 2308 | 695",
        "2 | 60 | null | B) DEDUÇÕES PARA FORMAÇÃO DO FUNDEB | null | null | null",
        "2 | 61 | null |     REDUÇÕES DE TRANSFERÊNCIAS | 300 | 300 | 80",
        "2 | 62 | null |        FEDERAIS | 300 | 300 | 0",
        "2 | 63 | 17210102 | " + kDetail + "17210102 - FPM | 300 | 300 | 0",
        "2 | 70 | null |        ESTADUAIS | 0 | 0 | 80",
        "2 | 71 | 17220101 | " + kDetail + "17220101 - ICMS | 0 | 0 | 80",
        "2 | 80 | null | TOTAL LÍQUIDO | 2408 | 2608 | 775",
    };
    EXPECT_EQ(run(1), expected);
    EXPECT_EQ(cdsQ1.fieldCount(), 7);
    EXPECT_EQ(cdsQ1.fieldByName("RECEITA").def().size, 13);
}

TEST_F(Quadro1Test, ThousandsRoundEachDetailBeforeTheFormulasSumThem)
{
    run(1);
    // A second print in the same window: the rows are emptied, the definition
    // and the order of the first run stay.
    const QStringList rows = run(1000);
    ASSERT_EQ(rows.size(), 23);
    EXPECT_EQ(rows[2], "1 | 3 | null |        IMPOSTOS | 2 | 2.2 | 0.17");  // 1.00 + 1.00, not 2.008 rounded
    EXPECT_EQ(rows[3], "1 | 4 | 11120200 | " + kDetail + "11120200 - IPTU | 1 | 1.2 | 0.1");
    EXPECT_EQ(rows[15], "1 | 50 | null | TOTAL DE RECEITAS | 2.1 | 2.3 | 0.7");  // 2.00 + 0.04 + 0.06
    EXPECT_EQ(rows[22], "2 | 80 | null | TOTAL LÍQUIDO | 2.4 | 2.6 | 0.78");
}

TEST_F(Quadro1Test, AnEmptyJournalLeavesTitlesNullAndFormulasZero)
{
    db.exec(QStringLiteral("delete from CONDIA_TCE;"));
    const QStringList rows = run(1);
    ASSERT_EQ(rows.size(), 14);  // the fourteen title and formula lines, no detail
    EXPECT_EQ(rows[0], "1 | 1 | null | A) RECEITAS TOTAIS DE IMPOSTOS E TRANSFERÊNCIAS | null | null | null");
    EXPECT_EQ(rows[1], "1 | 2 | null |     PROPRIOS | 0 | 0 | 0");
    EXPECT_EQ(rows[13], "2 | 80 | null | TOTAL LÍQUIDO | 0 | 0 | 0");
}

}  // namespace
