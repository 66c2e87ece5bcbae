// Statement 9 (summary) on the summary journal worked out by hand: section A's
// bases and minimums as Brazilian texts in two columns, section B's
// applications from statements 6, 5, 5.1 and 7 with the tied resources'
// percentages over section A's total, and the zero journal.

#include <gtest/gtest.h>
#include <QFile>

#include "StatementRun.h"
#include "UClasseEnsinoQuadro9.h"
#include "fixtures/SummaryJournal.h"
#include "support/QStringPrinter.h"

namespace {

class Quadro9Test : public ::testing::Test {
protected:
    void run(const QDate& fim = QDate(2014, 3, 31))
    {
        FindStatementRun(QStringLiteral("9"))
            ->run({&cdsQ9A1, &cdsQ9A2, &cdsQ9B}, {QStringLiteral("2014"), QDate(2014, 1, 1), fim, 1});
    }

    StatementDatabase db;
    DataSet cdsQ9A1, cdsQ9A2, cdsQ9B;
};

// QUADRO | SEQ | GRUPO | TITULO | VALOR
const QStringList kEsquerda = {
    "0 | 1 | RECEITAS DE IMPOSTOS | Impostos Próprios | 600,10",
    "0 | 2 | RECEITAS DE IMPOSTOS | Transferências Constitucionais | 450,35",
    "0 | 3 | RECEITAS DE IMPOSTOS | Total da Receita de Impostos | 1.050,45",
    "0 | 4 | CONSTITUIÇÃO FEDERAL | Aplicação mínima de 25% das Receitas de | 262,61",
    "0 | 5 | CONSTITUIÇÃO FEDERAL | Impostos, conforme atigo 212 | null",
    "0 | 10 | FUNDEB | Transferências do Exercício | 100,00",
    "0 | 11 | FUNDEB | Aplicações Financeiras | 3,20",
    "0 | 12 | FUNDEB | Total do FUNDEB | 103,20",
    "0 | 20 | LEI Nº 11.494, DE 20/06/07 | Magistério - art.22 - mínimo 60% | 61,92",
    "0 | 21 | LEI Nº 11.494, DE 20/06/07 | Aplicação total - art.21, §2º - mínima de 95% | 98,04",
};
const QStringList kDireita = {
    "0 | 30 | FUNDEF | Saldo de Exer.Anteriores | 500,00",
    "0 | 31 | FUNDEF | Aplicações Financeiras | 7,50",
    "0 | 32 | FUNDEF | Total do FUNDEF | 507,50",
    "0 | 40 | LEI Nº 9424, de 24/12/96 | Magistério - mínimo de 60% | 304,50",
    "0 | 41 | LEI Nº 9424, de 24/12/96 | Total - 100% dos recursos | 507,50",
    "0 | 50 | RECURSOS VINCULADOS | Recebidos no Exercício | 80,00",
    "0 | 51 | RECURSOS VINCULADOS | Saldo de Exer.Anteriores | 20,00",
    "0 | 52 | RECURSOS VINCULADOS | Total de Rec.Vinculados | 100,00",
    "0 | 53 | RECURSOS VINCULADOS | APLICAÇÃO TOTAL DE 100% Eventual saldo não aplicado | null",
    "0 | 54 | RECURSOS VINCULADOS | deverá ser aplicado no exercício seguinte | null",
};

TEST_F(Quadro9Test, SummarisesTheStatementsInTwoColumnsAndTheApplications)
{
    AddSummaryJournal(db);
    run(QDate(2014, 1, 31));
    run();  // a second print shows only the second period's rows
    EXPECT_EQ(TableRows(cdsQ9A1), kEsquerda);
    EXPECT_EQ(TableRows(cdsQ9A2), kDireita);
    EXPECT_EQ(UClasseEnsinoQuadro9::TotalVinculados, 100.0);
    // QUADRO | ORDEM | GRUPO | TITULO | EMPENHADO | % | LIQUIDADO | % | PAGO | %
    EXPECT_EQ(TableRows(cdsQ9B),
              QStringList({
                  // Statement 6's net rows 31, 30 and 32 added up.
                  "2 | 1 | Recursos Próprios - Ed. Básica | Recursos Próprios - Ed. Básica | 782.16 | 74.46 | 742.19 | "
                  "70.65 | 342.2 | 32.57",
                  // Statement 5's net rows, over its revenue of 103.20.
                  "2 | 2 | FUNDEB | Magistério | 20 | 19.38 | 20 | 19.38 | 15 | 14.53",
                  "2 | 3 | FUNDEB | Outras | 25 | 24.22 | 35.03 | 33.94 | 55 | 53.29",
                  "2 | 3 | FUNDEB | Total | 45 | 43.6 | 55.03 | 53.32 | 70 | 67.83",
                  // Statement 5.1's net rows, over its revenue of 507.50.
                  "2 | 4 | FUNDEF EXERC.ANTERIORES | Magistério | 12 | 2.36 | 12 | 2.36 | 0 | 0",
                  "2 | 5 | FUNDEF EXERC.ANTERIORES | Total | 12 | 2.36 | 12 | 2.36 | 8 | 1.58",
                  // Statement 7's expense over the 100.00 of tied resources.
                  "2 | 6 | OUTRAS VINCULAÇÕES | OUTRAS VINCULAÇÕES | 35 | 35 | 10 | 10 | 4 | 4",
              }));
    for (const char* file : {"TREMALVORINEQ9.XML", "TREMALVORINEQ9B.XML"})
        EXPECT_TRUE(QFile::exists(db.dataFolder() + QString::fromLatin1(file))) << file;
}

TEST_F(Quadro9Test, ZeroAmountsPrintAsZeroAndWithoutTiedResourcesTheirPercentagesStayNull)
{
    // A collection of -0.01: its quarter rounds to a zero without a sign.
    db.addJournal({{.BALCO = "191140000", .CODRE = "11120200", .CREDI = 0.01}});
    run();
    const QStringList esquerda = TableRows(cdsQ9A1);
    ASSERT_EQ(esquerda.size(), 10);
    EXPECT_EQ(esquerda[0].toStdString(), "0 | 1 | RECEITAS DE IMPOSTOS | Impostos Próprios | -0,01");
    EXPECT_EQ(esquerda[3].toStdString(),
              "0 | 4 | CONSTITUIÇÃO FEDERAL | Aplicação mínima de 25% das Receitas de | 0,00");
    EXPECT_EQ(esquerda[9].toStdString(),
              "0 | 21 | LEI Nº 11.494, DE 20/06/07 | Aplicação total - art.21, §2º - mínima de 95% | 0,00");
    EXPECT_EQ(TableRows(cdsQ9A2).constLast().toStdString(),
              "0 | 54 | RECURSOS VINCULADOS | deverá ser aplicado no exercício seguinte | null");
    EXPECT_EQ(UClasseEnsinoQuadro9::TotalVinculados, 0.0);
    const QStringList aplicacoes = TableRows(cdsQ9B);
    ASSERT_EQ(aplicacoes.size(), 7);
    EXPECT_EQ(aplicacoes[6].toStdString(),
              "2 | 6 | OUTRAS VINCULAÇÕES | OUTRAS VINCULAÇÕES | 0 | null | 0 | null | 0 | null");
}

}  // namespace
