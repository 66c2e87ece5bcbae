/*
 * Computes the three sections of statement 5 by regenerating statements 1, 2 and 3 into temporary
 * tables and summing their filtered rows. Section A appends revenue rows from statement 2 and
 * stores its totals in the namespace globals. Section B sets statement 1's retentions against
 * statement 2's transfers. Section C appends expense, deduction and net rows from statement 3,
 * taking percentages over the totals section A left, so A must run before C in the same process.
 */
#include "UClasseEnsinoQuadro5.h"

#include "BaseDados.h"
#include "StatementLayouts.h"
#include "UClasseEnsinoQuadro1.h"
#include "UClasseEnsinoQuadro2.h"
#include "UClasseEnsinoQuadro3.h"
#include "funcoes.h"

namespace UClasseEnsinoQuadro5 {
// Until GeraQuadroA has run in this process, section C takes its percentages over these zeros.
double TotalPrevAtual = 0.0;
double TotalAcumulado = 0.0;
double TotalAcumuladoExercicio = 0.0;
}  // namespace UClasseEnsinoQuadro5

using namespace UClasseEnsinoQuadro5;

namespace {

double round2(double x)
{
    return ArredondaValor(x, 2);
}

// round(x), made positive.
double absRound(double x)
{
    // Rounds first, then flips the sign: -1234.5 gives 1234.5; section B uses it for the amounts
    // it prints without a sign.
    return x >= 0 ? round2(x) : round2(x) * (-1);
}

// Subfunctions 361 and 365 to 368, as section C's filters write them.
const QString kSubfuncoes = QStringLiteral(
    "(SUBFUNCAO = '361' OR SUBFUNCAO = '365' OR SUBFUNCAO = '366' OR SUBFUNCAO = '367' OR SUBFUNCAO = '368')");

// Budget and execution filters of section C over statement 3.
const QString F1 = QStringLiteral("  (((FONGRUPO = '02' OR FONGRUPO = '05') AND ") + kSubfuncoes +
                   QStringLiteral(
                       " AND (CATEC = '3.1.90.11*' OR CATEC = '3.1.90.13*')) OR (     (FONGRUPO = '02' OR "
                       "FONGRUPO = '05') AND ") +
                   kSubfuncoes + QStringLiteral(" AND ((NOT CATEC = '3.1.90.11*') AND (NOT CATEC = '3.1.90.13*')))) ");
// Execution filter of TOTAL: tie groups 260, 262 and 263 with any category, or 261 limited to
// CATEC like '_.1.%' and not '_._.__.91%'; F4 and F6 are its two branches, so the MAGISTÉRIO and
// OUTRAS execution rows split TOTAL's by tie group.
const QString F2 = QStringLiteral(
                       "    (FONGRUPO  = '02' OR FONGRUPO = '05') AND (((VINGRUPO  = '260' OR VINGRUPO = "
                       "'262' OR VINGRUPO = '263')   AND ") +
                   kSubfuncoes + QStringLiteral(")  OR ((VINGRUPO = '261')  AND ") + kSubfuncoes +
                   QStringLiteral("  AND (CATEC LIKE '_.1.%')  AND (NOT CATEC LIKE '_._.__.91%'))) ");
const QString F3 = QStringLiteral("    (FONGRUPO = '02' OR FONGRUPO = '05') AND ") + kSubfuncoes +
                   QStringLiteral(" AND (CATEC = '3.1.90.11*' OR CATEC = '3.1.90.13*') ");
const QString F4 = QStringLiteral("    (FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '261') AND ") +
                   kSubfuncoes + QStringLiteral(" AND (CATEC LIKE '_.1.%') AND (NOT CATEC LIKE '_._.__.91%') ");
const QString F5 = QStringLiteral("    (FONGRUPO = '02' OR FONGRUPO = '05') AND ") + kSubfuncoes +
                   QStringLiteral(" AND ((NOT CATEC = '3.1.90.11*') AND (NOT CATEC = '3.1.90.13*')) ");
const QString F6 = QStringLiteral(
                       "    (FONGRUPO  = '02' OR FONGRUPO = '05') AND (VINGRUPO  = '260' OR VINGRUPO = "
                       "'262' OR VINGRUPO = '263') AND ") +
                   kSubfuncoes;
const QString F7 = QStringLiteral(
    "(FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '261' OR VINGRUPO = '264')  "
    "AND (CATEC = '3.1.90.01*')");
const QString F8 = QStringLiteral(
    "(FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '261' OR VINGRUPO = '264')  "
    "AND (CATEC = '3.1.90.03*')");
const QString F9 = QStringLiteral(
    "(FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '262' OR VINGRUPO = '260' OR "
    "VINGRUPO = '265')  AND (CATEC = '3.1.90.01*')");
const QString F10 = QStringLiteral(
    "(FONGRUPO = '02' OR FONGRUPO = '05') AND (VINGRUPO = '262' OR VINGRUPO = '260' "
    "OR VINGRUPO = '265')  AND (CATEC = '3.1.90.03*')");

}  // namespace

void TEnsinoQ5::GeraQuadroA(DataSet& CDS, const StatementPeriod& Periodo)
{
    DefineIfEmpty(CDS, TabelaReceitas());
    // Regenerates statement 2 for the same period into a temporary table that the sums below
    // filter.
    TemporaryTable T(TEnsinoQ2::GeraQuadro, Periodo);
    const QStringList campos = {QStringLiteral("PREV_ATUAL"), QStringLiteral("ACUMULADO")};
    const QString receitas = QStringLiteral("RECEITAS DO FUNDEB");
    const QString aplicacoes = QString::fromUtf8("APLICAÇÕES MÍNIMAS OBRIGATÓRIAS");

    // Sum returns one total per field of campos, in that order: PREV_ATUAL, then ACUMULADO.
    const QVector<double> transferencias = T.Sum(QStringLiteral("QUADRO = 2 AND SEQ = 0003"), campos);
    const double P1 = transferencias[0], C1 = transferencias[1];
    AppendRevenueRow(CDS, 1, receitas, QStringLiteral("RECEITAS"), QString::fromUtf8("Receitas de Transferências"),
                     round2(P1), round2(C1));
    const QVector<double> aplicacoesFinanceiras = T.Sum(QStringLiteral("QUADRO = 2 AND SEQ = 0004"), campos);
    const double P2 = aplicacoesFinanceiras[0], C2 = aplicacoesFinanceiras[1];
    AppendRevenueRow(CDS, 2, receitas, QStringLiteral("RECEITAS"), QStringLiteral("Receitas de Aplic. Financeiras"),
                     round2(P2), round2(C2));

    // Kept unrounded as the base of rows 40 to 42 in section C.
    TotalAcumuladoExercicio = C1 + C2;
    AppendRevenueRow(CDS, 4, aplicacoes, QString::fromUtf8("APLICAÇÕES"), QStringLiteral("TOTAL"), round2(P1 + P2),
                     round2(C1 + C2));
    // Rounded after adding: with P1 and P2 both 0.004, rows 1 and 2 print 0.00, yet TOTAL rounds
    // 0.008, so TOTAL need not equal the sum of the printed rows; the globals match the printed
    // TOTAL row.
    TotalPrevAtual = round2(P1 + P2);
    TotalAcumulado = round2(C1 + C2);
    // 60% is taken of the unrounded sum and rounded once: 1000.05 gives 600.03.
    AppendRevenueRow(CDS, 5, aplicacoes, QString::fromUtf8("APLICAÇÕES"), QString::fromUtf8("MAGISTÉRIO (60%)"),
                     round2((P1 + P2) * 60 / 100), round2((C1 + C2) * 60 / 100));
}

void TEnsinoQ5::GeraQuadroB(DataSet& CDS, const StatementPeriod& Periodo)
{
    DefineIfEmpty(CDS, TabelaColunas());
    SaveLayoutFile(CDS, QStringLiteral("TREMALVORINEQ5B.XML"));

    // Statement 1 is regenerated only for the forecast and collected totals of SEQ 0061.
    TemporaryTable T1(TEnsinoQ1::GeraQuadro, Periodo);
    const QVector<double> retencoes =
        T1.Sum(QStringLiteral("SEQ = 0061"), {QStringLiteral("PREV_ATUAL"), QStringLiteral("ACUMULADO")});
    const double P = retencoes[0], R = retencoes[1];
    AppendColumnsRow(CDS, 1, QString::fromUtf8("RETENÇÕES AO FUNDEB"), QStringLiteral("Prev. Atualizada"),
                     QString::fromUtf8("Retido até Período"), absRound(P), absRound(R));

    TemporaryTable T2(TEnsinoQ2::GeraQuadro, Periodo);
    // The same filter and field as section A's row 1 collected amount.
    const double S = T2.Sum(QStringLiteral("QUADRO = 2 AND SEQ = 0003"), QStringLiteral("ACUMULADO"));
    // Row 2 prints both amounts unsigned, while row 3 keeps the signs of S and R: S 1000.00 and R
    // -1200.00 show 1000.00 and 1200.00 here and -200.00 with the PERDA caption below.
    AppendColumnsRow(CDS, 2, QString::fromUtf8("APURAÇÃO DO RESULTADO DO FUNDEB ATÉ O PERÍODO"),
                     QString::fromUtf8("Transferências Recebidas"), QString::fromUtf8("Retenções"), absRound(S),
                     absRound(R));

    // The caption follows the unrounded difference: exactly 0 is a loss.
    AppendColumnsRow(
        CDS, 3, QString::fromUtf8("Diferenças"), QVariant(),
        S + R > 0 ? QStringLiteral("Recebido - Retido: (GANHO)") : QStringLiteral("Recebido - Retido: (PERDA)"),
        QVariant(), round2(S + R));
}

void TEnsinoQ5::GeraQuadroC(DataSet& CDS, const StatementPeriod& Periodo)
{
    DefineIfEmpty(CDS, TabelaDespesas());
    // Regenerates statement 3, and every expense filter below is applied to its rows.
    TemporaryTable T(TEnsinoQ3::GeraQuadro, Periodo);

    const QString totais = QStringLiteral("DESPESAS TOTAIS");
    const QString magisterio = QString::fromUtf8("MAGISTÉRIO");
    const QString outras = QStringLiteral("OUTRAS");
    // Each of rows 1 to 3 pairs a budget filter with an execution filter; percentages are taken
    // over section A's rounded forecast and collected totals as left in the globals.
    AppendExpenseLines(CDS, T, 5,
                       {
                           {1, totais, QString(), QStringLiteral("TOTAL"), F1, F2},
                           {2, totais, QString(), magisterio, F3, F4},
                           {3, totais, QString(), outras, F5, F6},
                       },
                       TotalPrevAtual, TotalAcumulado);
    // The deductions are appended before U is taken, since the net rows read rows 1 to 21 from
    // CDS.
    AppendExpenseLines(CDS, T, 5, DeductionLines(F7, F8, F9, F10), TotalPrevAtual, TotalAcumulado);

    // Net rows, from the stored values of rows 1 to 21.
    TemporaryTable U(CDS);
    // U is a copy of CDS as it stands at this point, so the net rows are computed from the expense
    // and deduction rows alone.
    AppendNetLines(CDS, U, 5, FundNetLines(), TotalAcumulado);

    // The net rows again, as a percentage of the year's own revenues.
    U.Snapshot(CDS);
    // U was re-taken just before, so it now holds rows 30 to 32, which the ORDEM filters below
    // select; the base is section A's unrounded collected total.
    const QString exercicio =
        QString::fromUtf8("DESPESAS LÍQUIDAS - PERCENTUAL DE APLICAÇÃO CONSIDERADAS SOMENTE AS RECEITAS DO EXERCÍCIO");
    AppendNetLines(CDS, U, 5,
                   {
                       {40, exercicio, QString(), QStringLiteral("TOTAL"), QStringLiteral("(ORDEM = 30)"), QString()},
                       {41, exercicio, QString(), magisterio, QStringLiteral(" (ORDEM = 31)"), QString()},
                       {42, exercicio, QString(), outras, QStringLiteral("(ORDEM = 32)"), QString()},
                   },
                   TotalAcumuladoExercicio);
}
