/*
 * Computes statement 5.1 in three sections that share totals through the namespace globals, so
 * they must run in the order A, B, C. Section A reads the balance left from earlier years with one
 * direct ledger query, adds statement 2's financial income and stores the revenue total. Section B
 * builds expense, deduction and net rows from a regenerated statement 3, with percentages over
 * that total, and stores the amount applied. Section C appends the rounded difference.
 */
#include "UClasseEnsinoQuadro51.h"

#include <QRegularExpression>

#include "BaseDados.h"
#include "StatementLayouts.h"
#include "UClasseEnsinoQuadro2.h"
#include "UClasseEnsinoQuadro3.h"
#include "funcoes.h"

namespace UClasseEnsinoQuadro51 {
// Both start at 0, so running B or C without the sections before them works over zero totals.
double TotalReceitas = 0.0;
double TotalAplicado = 0.0;
}  // namespace UClasseEnsinoQuadro51

using namespace UClasseEnsinoQuadro51;

namespace {

// The fiscal year goes into the balance query's date literal: anything but
// four digits would break or change the SQL.
void requireFourDigitYear(const QString& ano)
{
    // Anchored at both ends, so a five-digit or space-padded value is rejected.
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (!fourDigits.match(ano).hasMatch())
        throw ComputationError(
            QString::fromUtf8("O exercício \"%1\" não é um ano de quatro dígitos: o Quadro 5.1 não foi calculado.")
                .arg(ano));
}

// The execution filters select by tie group; the deductions by category too.
const QString kTodosVinculos =
    QStringLiteral(" (VINGRUPO = '251*' OR VINGRUPO = '252*' OR VINGRUPO = '250*' OR VINGRUPO = '253*') ");
const QString kMagisterio = QStringLiteral(" (VINGRUPO = '251*') ");
const QString kOutros = QStringLiteral(" (VINGRUPO = '252*' OR VINGRUPO = '250*' OR VINGRUPO = '253*') ");

}  // namespace

void TEnsinoQ51::GeraQuadroA(DataSet& CDS, const StatementPeriod& Periodo)
{
    requireFourDigitYear(Periodo.Exercicio);
    DefineIfEmpty(CDS, TabelaSaldos());
    SaveLayoutFile(CDS, QStringLiteral("TREMALVORINEQ51A.XML"));

    // The balance left from previous years on 31 January of the fiscal year.
    double saldo = 0.0;
    // Counts opening entries only (IE up to 3) for function 12 and tie groups 250 to 253; the date
    // literal is built as day.month.year from Exercicio; a SUM over no entries is COALESCEd to 0,
    // and saldo stays 0 if the callback never runs.
    RunComputationQuery(
        QStringLiteral("SELECT CAST(COALESCE(SUM(P.DEBIT)-SUM(P.CREDI),0) AS NUMERIC(14,2)) AS \"SALDO\" FROM "
                       "CONDIA_TCE P WHERE (P.BALCO LIKE '1932901%')   AND (P.CDFUNCAO = 12)   AND (P.DATAE <= "
                       "'31.01.") +
            Periodo.Exercicio + QStringLiteral("') ") + QStringLiteral("  AND (P.IE <= 3) ") +
            QStringLiteral("  AND (P.VINGRUPO LIKE '250%' OR P.VINGRUPO LIKE '251%' OR P.VINGRUPO LIKE '252%' OR "
                           "P.VINGRUPO LIKE '253%') "),
        [&](const DataSet& query) { saldo = query.fieldByName(QStringLiteral("SALDO")).asFloat(); });
    // AmountRule applies the period's Divisor to the raw balance before it is printed and added.
    double S = AmountRule(saldo, Periodo.Divisor);
    AppendBalanceRow(CDS, 1, QString::fromUtf8("SALDO REMANESCENTE DE EXERCÍCIOS ANTERIORES"), S);

    TemporaryTable T(TEnsinoQ2::GeraQuadro, Periodo);
    const double X =
        T.Sum(QStringLiteral("QUADRO = 1 AND SEQ = 0002 AND VINGRUPO = '253*'"), QStringLiteral("ACUMULADO"));
    AppendBalanceRow(CDS, 2, QString::fromUtf8("RECEITA DE APLICAÇÕES FINANCEIRAS NO EXERCÍCIO"), ArredondaValor(X, 2));
    // S becomes an unrounded sum: 100.00 and 0.125 give 100.125, which row 3 prints rounded while
    // TotalReceitas keeps 100.125 for B and C.
    S = S + X;
    AppendBalanceRow(CDS, 3, QString::fromUtf8("TOTAL DAS RECEITAS A APLICAR NO EXERCÍCIO"), ArredondaValor(S, 2));
    TotalReceitas = S;

    // Only this section sets an ordering; B and C keep append order.
    CDS.setIndexFieldNames(QStringLiteral("ORDEM"));
}

void TEnsinoQ51::GeraQuadroB(DataSet& CDS, const StatementPeriod& Periodo)
{
    DefineIfEmpty(CDS, TabelaDespesas());
    SaveLayoutFile(CDS, QStringLiteral("TREMALVORINEQ51B.XML"));
    TemporaryTable T(TEnsinoQ3::GeraQuadro, Periodo);

    const QString aplicacao = QString::fromUtf8("APLICAÇÃO NO EXERCÍCIO");
    // Each row's budget filter selects subfunction 361 by source group and category and its
    // execution filter by tie group; both percentage bases are TotalReceitas, so A must have run
    // first.
    AppendExpenseLines(
        CDS, T, 5,
        {
            {1, aplicacao, QString(), QStringLiteral("TOTAL"),
             QStringLiteral(" (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361')"), kTodosVinculos},
            {2, aplicacao, QString(), QString::fromUtf8("MAGISTÉRIO"),
             QStringLiteral(" (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361') AND (CATEC = '3.1.90.11*' "
                            "OR CATEC = '3.1.90.13*') "),
             kMagisterio},
            {3, aplicacao, QString(), QStringLiteral("OUTRAS"),
             QStringLiteral(" (FONGRUPO = '02' OR FONGRUPO = '05') AND (SUBFUNCAO = '361*') AND (CATEC <> "
                            "'3.1.90.11*' AND CATEC <> '3.1.90.13*') "),
             kOutros},
        },
        TotalReceitas, TotalReceitas);
    const QString aposentadoria = QStringLiteral(" AND (CATEC = '3.1.90.01*')");
    const QString pensao = QStringLiteral(" AND (CATEC = '3.1.90.03*')");
    AppendExpenseLines(
        CDS, T, 5,
        DeductionLines(kMagisterio + aposentadoria, kMagisterio + pensao, kOutros + aposentadoria, kOutros + pensao),
        TotalReceitas, TotalReceitas);

    // Net rows, all three from the stored values of rows 1 to 21; the net
    // committed expense of row 30, unrounded, is what was applied.
    TemporaryTable U(CDS);
    // This must happen before GeraQuadroC, which subtracts this value from TotalReceitas.
    TotalAplicado = AppendNetLines(CDS, U, 5, FundNetLines(), TotalReceitas).constFirst().constFirst();
}

void TEnsinoQ51::GeraQuadroC(DataSet& CDS, const StatementPeriod& Periodo)
{
    DefineIfEmpty(CDS, TabelaSaldos());
    SaveLayoutFile(CDS, QStringLiteral("TREMALVORINEQ51C.XML"));
    // Rounded once after subtracting: TotalReceitas 1000.00 and TotalAplicado 750.456 leave
    // 249.544, which prints as 249.54.
    AppendBalanceRow(CDS, 1, QString::fromUtf8("SALDO PENDENTE DE APLICAÇÃO"),
                     ArredondaValor(TotalReceitas - TotalAplicado, 2));
}
