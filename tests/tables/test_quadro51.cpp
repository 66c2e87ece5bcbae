// Statement 5.1 (FUNDEF balance of previous years) on a small journal worked
// out by hand: the balance bounded by 31 January of the fiscal year, the
// financial income from statement 2, the expense table from statement 3 with
// every percentage over section A's total, the net rows and the balance still
// pending; and a fiscal year that is not four digits.

#include <gtest/gtest.h>
#include <QFile>

#include "StatementRun.h"
#include "UClasseEnsinoQuadro51.h"
#include "fixtures/FundJournals.h"
#include "support/QStringPrinter.h"

namespace {

const StatementPeriod kMarco{QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 3, 31), 1};

class Quadro51Test : public ::testing::Test {
protected:
    void SetUp() override { AddFundefJournal(db); }

    void run(const StatementPeriod& period = kMarco)
    {
        FindStatementRun(QStringLiteral("5.1"))->run({&cdsQ51A, &cdsQ51B, &cdsQ51C}, period);
    }

    StatementDatabase db;
    DataSet cdsQ51A, cdsQ51B, cdsQ51C;
};

TEST_F(Quadro51Test, ComputesTheThreeSections)
{
    run();
    EXPECT_EQ(TableRows(cdsQ51A), QStringList({
                                      "1 | SALDO REMANESCENTE DE EXERCÍCIOS ANTERIORES | 9000",
                                      "2 | RECEITA DE APLICAÇÕES FINANCEIRAS NO EXERCÍCIO | 1000",
                                      "3 | TOTAL DAS RECEITAS A APLICAR NO EXERCÍCIO | 10000",
                                  }));
    EXPECT_EQ(UClasseEnsinoQuadro51::TotalReceitas, 10000);

    // Every percentage over 10000, the budget's included.
    EXPECT_EQ(
        TableRows(cdsQ51B),
        QStringList({
            "5 | 1 | APLICAÇÃO NO EXERCÍCIO |  | TOTAL | 3400 | 34 | 3500 | 35 | 1200 | 12 | 800 | 8",
            "5 | 2 | APLICAÇÃO NO EXERCÍCIO |  | MAGISTÉRIO | 2000 | 20 | 2800 | 28 | 1000 | 10 | 800 | 8",
            "5 | 3 | APLICAÇÃO NO EXERCÍCIO |  | OUTRAS | 1400 | 14 | 700 | 7 | 200 | 2 | 0 | 0",
            "5 | 10 | DEDUÇÕES | MAGISTÉRIO | (-) Desp.c/ Aposent. (3.1.90.01.00) | null | null | 300 | 3 | 0 | 0 "
            "| 0 | 0",
            "5 | 11 | DEDUÇÕES | MAGISTÉRIO | (-) Desp.c/ Pensões (3.1.90.03.00) | null | null | 0 | 0 | 0 | 0 | 0 "
            "| 0",
            "5 | 20 | DEDUÇÕES | OUTRAS | (-) Desp.c/ Aposent. (3.1.90.01.00) | null | null | 0 | 0 | 0 | 0 | 0 | 0",
            "5 | 21 | DEDUÇÕES | OUTRAS | (-) Desp.c/ Pensões (3.1.90.03.00) | null | null | 200 | 2 | 200 | 2 | 0 "
            "| 0",
            "5 | 30 | DESPESAS LÍQUIDAS |  | TOTAL | null | null | 3000 | 30 | 1000 | 10 | 800 | 8",
            "5 | 31 | DESPESAS LÍQUIDAS |  | MAGISTÉRIO | null | null | 2500 | 25 | 1000 | 10 | 800 | 8",
            "5 | 32 | DESPESAS LÍQUIDAS |  | OUTRAS | null | null | 500 | 5 | 0 | 0 | 0 | 0",
        }));
    EXPECT_EQ(UClasseEnsinoQuadro51::TotalAplicado, 3000);
    // What was there to apply less the net committed expense.
    EXPECT_EQ(TableRows(cdsQ51C), QStringList({"1 | SALDO PENDENTE DE APLICAÇÃO | 7000"}));

    for (const char* name : {"TREMALVORINEQ51A.XML", "TREMALVORINEQ51B.XML", "TREMALVORINEQ51C.XML"}) {
        QFile file(db.dataFolder() + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_FALSE(file.readAll().contains("<ROW ")) << name;
    }
}

TEST_F(Quadro51Test, TheTotalAddsTheRoundedBalanceToTheIncomeAsSummed)
{
    // In thousands: the balance 9004.50 becomes 9.00 before it is added; the
    // income arrives as 0.1 and 0.2 from statement 2 and is added as summed.
    db.addJournal({FundefBalance("15.01.2014", "251", 1, 4.5)});
    db.exec(QStringLiteral("delete from CONDIA_TCE where BALCO = '191140000';"));
    db.addJournal({FundefIncome("13250105", "253", 100.10), FundefIncome("13250201", "253", 200.20)});
    StatementPeriod milhares = kMarco;
    milhares.Divisor = 1000;
    run(milhares);
    EXPECT_EQ(TableRows(cdsQ51A), QStringList({
                                      "1 | SALDO REMANESCENTE DE EXERCÍCIOS ANTERIORES | 9",
                                      "2 | RECEITA DE APLICAÇÕES FINANCEIRAS NO EXERCÍCIO | 0.3",
                                      "3 | TOTAL DAS RECEITAS A APLICAR NO EXERCÍCIO | 9.3",
                                  }));
    EXPECT_EQ(UClasseEnsinoQuadro51::TotalReceitas, 9.0 + (0.1 + 0.2));

    // The balance follows the fiscal year only, not the period.
    run({QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 1, 15), 1});
    EXPECT_EQ(TableRows(cdsQ51A).value(0),
              QString::fromUtf8("1 | SALDO REMANESCENTE DE EXERCÍCIOS ANTERIORES | 9004.5"));
}

TEST_F(Quadro51Test, NothingToApplyLeavesThePercentagesNull)
{
    db.exec(QStringLiteral("delete from CONDIA_TCE where BALCO in ('193290100', '191140000');"));
    run();
    EXPECT_EQ(UClasseEnsinoQuadro51::TotalReceitas, 0);
    const QStringList rows = TableRows(cdsQ51B);
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows[0],
              QString::fromUtf8(
                  "5 | 1 | APLICAÇÃO NO EXERCÍCIO |  | TOTAL | 3400 | null | 3500 | null | 1200 | null | 800 | null"));
    EXPECT_EQ(TableRows(cdsQ51C), QStringList({"1 | SALDO PENDENTE DE APLICAÇÃO | -3000"}));
}

TEST_F(Quadro51Test, AFiscalYearThatIsNotFourDigitsStopsBeforeTheDatabase)
{
    const char* bad[] = {"14", "20145", "2014') OR (1=1", "", " 2014"};
    for (const char* ano : bad) {
        StatementPeriod period = kMarco;
        period.Exercicio = QString::fromUtf8(ano);
        try {
            run(period);
            ADD_FAILURE() << ano;
        } catch (const ComputationError& e) {
            EXPECT_TRUE(e.message().contains("\"" + period.Exercicio + "\"")) << qPrintable(e.message());
        }
        EXPECT_FALSE(cdsQ51A.active()) << ano;  // nothing defined, nothing filled
        EXPECT_FALSE(QFile::exists(db.dataFolder() + "TREMALVORINEQ51A.XML")) << ano;
        EXPECT_FALSE(dm->cdsClasse.active()) << ano;  // no query sent
    }
}

}  // namespace
