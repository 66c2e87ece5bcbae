// Statement 6 (own resources) on the summary journal worked out by hand: the
// revenue box with the retention's own sign, the 25 % minimum, the expense
// rows in their print order with percentages over the box's unrounded
// totals, the retention made positive, statement 2's gains, the FUNDEB
// retained and not applied by each branch, the net rows from one snapshot,
// and the zero journal.

#include <gtest/gtest.h>
#include <QFile>

#include "StatementRun.h"
#include "UClasseEnsinoQuadro5.h"
#include "UClasseEnsinoQuadro6.h"
#include "fixtures/SummaryJournal.h"
#include "support/QStringPrinter.h"

namespace {

class Quadro6Test : public ::testing::Test {
protected:
    void run()
    {
        FindStatementRun(QStringLiteral("6"))
            ->run({&cdsQ6A, &cdsQ6B, &cdsQ6C}, {QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 3, 31), 1});
    }

    StatementDatabase db;
    DataSet cdsQ6A, cdsQ6B, cdsQ6C;
};

// QUADRO | ORDEM | GRUPO | SUBGRUPO | TITULO | DOTACAO | % | EMPENHADO | % |
// LIQUIDADO | % | PAGO | %; budget percentages over 1600.00, the others
// over 1050.45.
const QStringList kDespesas = {
    "6 | 2 | DESPESAS TOTAIS | TOTAL | EDUCAÇÃO INFANTIL | 500 | 31.25 | 350 | 33.32 | 300 | 28.56 | 200 | 19.04",
    "6 | 1 | DESPESAS TOTAIS | TOTAL | ENSINO FUNDAMENTAL | 700 | 43.75 | 400 | 38.08 | 400 | 38.08 | 100.01 | 9.52",
    "6 | 3 | DESPESAS TOTAIS | TOTAL | RETENÇÃO AO FUNDEB | 80 | 5 | 60.03 | 5.71 | 60.03 | 5.71 | 60.03 | 5.71",
    "6 | 20 | DEDUÇÕES | ENSINO INFANTIL | (-) Ganhos de Aplicações Financeiras | null | null | 12.34 | 1.17 | 12.34 | "
    "1.17 | 12.34 | 1.17",
    "6 | 10 | DEDUÇÕES | ENSINO FUNDAMENTAL | (-) Ganhos de Aplicações Financeiras | null | null | 5.5 | 0.52 | 5.5 | "
    "0.52 | 5.5 | 0.52",
    // A gain (100.00 received, 60.03 retained): the retention less what was
    // applied (50.00, 60.03, 70.00), 0 where it is not above it.
    "6 | 25 | DEDUÇÕES | FUNDEB RETIDO E NÃO APLICADO NO RETORNO | FUNDEB RETIDO E NÃO APLICADO NO RETORNO | null | "
    "null | 10.03 | 0.95 | 0 | 0 | 0 | 0",
    "6 | 31 | DESPESAS LÍQUIDAS | TOTAL | EDUCAÇÃO INFANTIL | null | null | 337.66 | 32.14 | 287.66 | 27.38 | "
    "187.66 | 17.86",
    "6 | 30 | DESPESAS LÍQUIDAS | TOTAL | ENSINO FUNDAMENTAL | null | null | 394.5 | 37.56 | 394.5 | 37.56 | 94.51 | 9",
    "6 | 32 | DESPESAS LÍQUIDAS | TOTAL | RETENÇÃO AO FUNDEB | null | null | 50 | 4.76 | 60.03 | 5.71 | 60.03 | 5.71",
};

TEST_F(Quadro6Test, ComputesTheThreeSectionsFromStatementsOneTwoThreeAndFive)
{
    AddSummaryJournal(db);
    // Whatever statement 5's section A left in its unit, statement 6 is the same.
    UClasseEnsinoQuadro5::TotalAcumulado = 12345;
    UClasseEnsinoQuadro5::TotalPrevAtual = 0;
    run();
    EXPECT_EQ(TableRows(cdsQ6A), QStringList({
                                     "1 | RECEITAS DE IMPOSTOS | RECEITAS | Próprios | 1000 | 600.1",
                                     "2 | RECEITAS DE IMPOSTOS | RECEITAS | Transferências da União | 400 | 300.2",
                                     "2 | RECEITAS DE IMPOSTOS | RECEITAS | Transferências do Estado | 200 | 150.15",
                                     "2 | RECEITAS DE IMPOSTOS | RETENÇÃO | Retenções ao FUNDEB | -80 | -60.03",
                                 }));
    EXPECT_EQ(UClasseEnsinoQuadro6::TotalPrevAtual, 1600.0);
    EXPECT_EQ(UClasseEnsinoQuadro6::TotalAcumulado, 600.1 + 300.2 + 150.15);  // not rounded
    // 25 % of 1600.00 and of 1050.45 (262.6125).
    EXPECT_EQ(TableRows(cdsQ6B), QStringList({"1 | APLICAÇÃO MÍNIMA CONSTITUCIONAL | Prev. Atualizada (no Exer) | "
                                              "Até Período (Arrec.) | 400 | 262.61"}));
    EXPECT_EQ(TableRows(cdsQ6C), kDespesas);

    for (const char* file : {"TREMALVORINEQ6A.XML", "TREMALVORINEQ6B.XML", "TREMALVORINEQ6C.XML"})
        EXPECT_TRUE(QFile::exists(db.dataFolder() + QString::fromLatin1(file))) << file;
}

TEST_F(Quadro6Test, WithoutAGainTheRetainedAndNotAppliedIsWhatWasReceivedLessWhatWasApplied)
{
    AddSummaryJournal(db);
    // 55.00 received, 60.03 retained: a loss. Only the committed 50.00 is
    // below what was received.
    db.addJournal({{.BALCO = "191140000",
                    .CODRE = "17240100",
                    .FONGRUPO = "02",
                    .VINGRUPO = "261",
                    .VINCODIGO = "000",
                    .CREDI = 45}});
    run();
    QStringList expected = kDespesas;
    expected[5] =
        "6 | 25 | DEDUÇÕES | FUNDEB RETIDO E NÃO APLICADO NO RETORNO | FUNDEB RETIDO E NÃO APLICADO NO "
        "RETORNO | null | null | 5 | 0.48 | 0 | 0 | 0 | 0";
    expected[8] =
        "6 | 32 | DESPESAS LÍQUIDAS | TOTAL | RETENÇÃO AO FUNDEB | null | null | 55.03 | 5.24 | 60.03 | 5.71 | "
        "60.03 | 5.71";
    EXPECT_EQ(TableRows(cdsQ6C), expected);
}

TEST_F(Quadro6Test, AnEmptyJournalGivesZerosAndNoPercentages)
{
    run();
    run();  // a second print starts from emptied datasets
    EXPECT_EQ(TableRows(cdsQ6B), QStringList({"1 | APLICAÇÃO MÍNIMA CONSTITUCIONAL | Prev. Atualizada (no Exer) | "
                                              "Até Período (Arrec.) | 0 | 0"}));
    const QStringList rows = TableRows(cdsQ6C);
    ASSERT_EQ(rows.size(), 9);
    EXPECT_EQ(rows[0].toStdString(),
              "6 | 2 | DESPESAS TOTAIS | TOTAL | EDUCAÇÃO INFANTIL | 0 | null | 0 | null | 0 | null | 0 | null");
    // No difference takes the received branch, and 0 is not above 0.
    EXPECT_EQ(rows[5].toStdString(),
              "6 | 25 | DEDUÇÕES | FUNDEB RETIDO E NÃO APLICADO NO RETORNO | FUNDEB RETIDO E NÃO APLICADO NO "
              "RETORNO | null | null | 0 | null | 0 | null | 0 | null");
    EXPECT_EQ(rows[8].toStdString(),
              "6 | 32 | DESPESAS LÍQUIDAS | TOTAL | RETENÇÃO AO FUNDEB | null | null | 0 | null | 0 | null | "
              "0 | null");
}

}  // namespace
