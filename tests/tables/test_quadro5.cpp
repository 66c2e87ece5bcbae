// Statement 5 (FUNDEB applications) on a small journal worked out by hand:
// the revenue box from statement 2, the retentions and result from
// statements 1 and 2 (absolute values, the signed difference and its
// caption), the expense table from statement 3 with its percentages, the net
// rows from stored values and rows 40 to 42 on their own base.

#include <gtest/gtest.h>
#include <QFile>

#include "StatementRun.h"
#include "UClasseEnsinoQuadro5.h"
#include "fixtures/FundJournals.h"
#include "support/QStringPrinter.h"

namespace {

const StatementPeriod kMarco{QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 3, 31), 1};

class Quadro5Test : public ::testing::Test {
protected:
    void SetUp() override { AddFundebJournal(db); }

    // Runs the statement as its window does.
    void run(const StatementPeriod& period = kMarco)
    {
        FindStatementRun(QStringLiteral("5"))->run({&cdsQ5A, &cdsQ5B, &cdsQ5C}, period);
    }

    StatementDatabase db;
    DataSet cdsQ5A, cdsQ5B, cdsQ5C;
};

TEST_F(Quadro5Test, ComputesTheThreeSectionsFromStatements1To3)
{
    run();
    EXPECT_EQ(TableRows(cdsQ5A), QStringList({
                                     "1 | RECEITAS DO FUNDEB | RECEITAS | Receitas de Transferências | 1000 | 800",
                                     "2 | RECEITAS DO FUNDEB | RECEITAS | Receitas de Aplic. Financeiras | 200 | 200",
                                     "4 | APLICAÇÕES MÍNIMAS OBRIGATÓRIAS | APLICAÇÕES | TOTAL | 1200 | 1000",
                                     "5 | APLICAÇÕES MÍNIMAS OBRIGATÓRIAS | APLICAÇÕES | MAGISTÉRIO (60%) | 720 | 600",
                                 }));
    EXPECT_EQ(UClasseEnsinoQuadro5::TotalPrevAtual, 1200);
    EXPECT_EQ(UClasseEnsinoQuadro5::TotalAcumulado, 1000);
    EXPECT_EQ(UClasseEnsinoQuadro5::TotalAcumuladoExercicio, 1000);

    // The retention sums are negative: rows 1 and 2 show them positive, row 3
    // keeps the sign of the received amount less the retention.
    EXPECT_EQ(TableRows(cdsQ5B),
              QStringList({
                  "1 | RETENÇÕES AO FUNDEB | Prev. Atualizada | Retido até Período | 150 | 200.25",
                  "2 | APURAÇÃO DO RESULTADO DO FUNDEB ATÉ O PERÍODO | Transferências Recebidas | Retenções | 800 | "
                  "200.25",
                  "3 | Diferenças | null | Recebido - Retido: (GANHO) | null | 599.75",
              }));

    // Percentages: the budget over the forecast total 1200, the rest over
    // the collected total 1000; the net rows are differences of the rows
    // above them (983.33 - 50 - 33.33 = 900).
    const QString exercicio =
        "DESPESAS LÍQUIDAS - PERCENTUAL DE APLICAÇÃO CONSIDERADAS SOMENTE AS RECEITAS DO EXERCÍCIO";
    EXPECT_EQ(
        TableRows(cdsQ5C),
        QStringList({
            "5 | 1 | DESPESAS TOTAIS |  | TOTAL | 800 | 66.67 | 983.33 | 98.33 | 333.33 | 33.33 | 250 | 25",
            "5 | 2 | DESPESAS TOTAIS |  | MAGISTÉRIO | 500 | 41.67 | 750 | 75 | 300 | 30 | 250 | 25",
            "5 | 3 | DESPESAS TOTAIS |  | OUTRAS | 300 | 25 | 233.33 | 23.33 | 33.33 | 3.33 | 0 | 0",
            "5 | 10 | DEDUÇÕES | MAGISTÉRIO | (-) Desp.c/ Aposent. (3.1.90.01.00) | null | null | 50 | 5 | 0 | 0 "
            "| 0 | 0",
            "5 | 11 | DEDUÇÕES | MAGISTÉRIO | (-) Desp.c/ Pensões (3.1.90.03.00) | null | null | 0 | 0 | 0 | 0 | 0 "
            "| 0",
            "5 | 20 | DEDUÇÕES | OUTRAS | (-) Desp.c/ Aposent. (3.1.90.01.00) | null | null | 0 | 0 | 0 | 0 | 0 | 0",
            "5 | 21 | DEDUÇÕES | OUTRAS | (-) Desp.c/ Pensões (3.1.90.03.00) | null | null | 33.33 | 3.33 | 33.33 | "
            "3.33 | 0 | 0",
            "5 | 30 | DESPESAS LÍQUIDAS |  | TOTAL | null | null | 900 | 90 | 300 | 30 | 250 | 25",
            "5 | 31 | DESPESAS LÍQUIDAS |  | MAGISTÉRIO | null | null | 700 | 70 | 300 | 30 | 250 | 25",
            "5 | 32 | DESPESAS LÍQUIDAS |  | OUTRAS | null | null | 200 | 20 | 0 | 0 | 0 | 0",
            "5 | 40 | " + exercicio + " |  | TOTAL | null | null | 900 | 90 | 300 | 30 | 250 | 25",
            "5 | 41 | " + exercicio + " |  | MAGISTÉRIO | null | null | 700 | 70 | 300 | 30 | 250 | 25",
            "5 | 42 | " + exercicio + " |  | OUTRAS | null | null | 200 | 20 | 0 | 0 | 0 | 0",
        }));

    // Only section B writes its layout file, with no rows.
    const QString folder = db.dataFolder();
    EXPECT_TRUE(QFile::exists(folder + "TREMALVORINEQ5B.XML"));
    EXPECT_FALSE(QFile::exists(folder + "TREMALVORINEQ5A.XML"));
    EXPECT_FALSE(QFile::exists(folder + "TREMALVORINEQ5C.XML"));
    QFile file(folder + "TREMALVORINEQ5B.XML");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("<ROW "));

    // A second print in the same window gives the same rows once.
    const QStringList first = TableRows(cdsQ5C);
    run();
    EXPECT_EQ(TableRows(cdsQ5C), first);
    EXPECT_EQ(TableRows(cdsQ5A).size(), 4);
}

TEST_F(Quadro5Test, TheDifferenceKeepsItsSignAndAZeroIsALoss)
{
    struct Case {
        double debit, credit;  // the collected retention on 191150000, beside the 80.25 credited
        const char* row1;
        const char* row3;
    };
    const Case cases[] = {
        {0, 719.75, "1 | RETENÇÕES AO FUNDEB | Prev. Atualizada | Retido até Período | 150 | 800",
         "3 | Diferenças | null | Recebido - Retido: (PERDA) | null | 0"},
        {0, 920.25, "1 | RETENÇÕES AO FUNDEB | Prev. Atualizada | Retido até Período | 150 | 1000.5",
         "3 | Diferenças | null | Recebido - Retido: (PERDA) | null | -200.5"},
        {180.25, 0, "1 | RETENÇÕES AO FUNDEB | Prev. Atualizada | Retido até Período | 150 | 100",
         "3 | Diferenças | null | Recebido - Retido: (GANHO) | null | 900"},
    };
    for (const Case& c : cases) {
        db.exec(QStringLiteral("delete from CONDIA_TCE where BALCO = '191150000' and CODRE = '17210100';"));
        db.addJournal({{.BALCO = "191150000", .CODRE = "17210100", .DEBIT = c.debit, .CREDI = c.credit}});
        DataSet quadroB;
        TEnsinoQ5::GeraQuadroB(quadroB, kMarco);
        const QStringList rows = TableRows(quadroB);
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[0], QString::fromUtf8(c.row1));
        EXPECT_EQ(rows[2], QString::fromUtf8(c.row3));
    }
}

TEST_F(Quadro5Test, SectionCTakesSectionAsTotalsAsTheyStand)
{
    // Section C run alone (as statement 6 runs it) on totals left by an
    // earlier section A: a collected total that rounds to 0.00 leaves every
    // percentage of rows 1 to 32 Null, while rows 40 to 42 divide by the
    // unrounded total; no forecast total, no budget percentage.
    UClasseEnsinoQuadro5::TotalPrevAtual = 0;
    UClasseEnsinoQuadro5::TotalAcumulado = 0;
    UClasseEnsinoQuadro5::TotalAcumuladoExercicio = 0.004;
    TEnsinoQ5::GeraQuadroC(cdsQ5C, kMarco);
    const QStringList rows = TableRows(cdsQ5C);
    ASSERT_EQ(rows.size(), 13);
    EXPECT_EQ(rows[0], "5 | 1 | DESPESAS TOTAIS |  | TOTAL | 800 | null | 983.33 | null | 333.33 | null | 250 | null");
    EXPECT_TRUE(rows[9].endsWith("| OUTRAS | null | null | 200 | null | 0 | null | 0 | null")) << qPrintable(rows[9]);
    EXPECT_TRUE(rows[10].endsWith("| TOTAL | null | null | 900 | 22500000 | 300 | 7500000 | 250 | 6250000"))
        << qPrintable(rows[10]);
    EXPECT_TRUE(rows[12].endsWith("| OUTRAS | null | null | 200 | 5e+06 | 0 | 0 | 0 | 0")) << qPrintable(rows[12]);
}

}  // namespace
