/*
 * Fills the three sections of statement 6 into datasets the caller passes in. GeraQuadroA sums
 * statement 1's three revenue rows into TotalPrevAtual and TotalAcumulado. GeraQuadroB takes 25 %
 * of those two totals, and GeraQuadroC passes them as the base of every expense row, so A has to
 * run first for B and C to use this period's figures. GeraQuadroC reads statements 3, 1, 2 and 5,
 * each computed on its own temporary for the same period. It then derives the net rows from the
 * rows it has already appended to CDS.
 */
#include "UClasseEnsinoQuadro6.h"

#include "BaseDados.h"
#include "StatementLayouts.h"
#include "UClasseEnsinoQuadro1.h"
#include "UClasseEnsinoQuadro2.h"
#include "UClasseEnsinoQuadro3.h"
#include "UClasseEnsinoQuadro5.h"
#include "funcoes.h"

namespace UClasseEnsinoQuadro6 {
// Starts at 0.0, so a section B run before any section A shows a minimum of 0.00.
double TotalPrevAtual = 0.0;
double TotalAcumulado = 0.0;
}  // namespace UClasseEnsinoQuadro6

using namespace UClasseEnsinoQuadro6;

namespace {

// Shared by section A's fourth row and section C's retention row, so both read the same statement
// 1 line.
const QString kRetencao = QStringLiteral("SEQ = 0061");  // statement 1's reductions of transfers for FUNDEB

// Statement 3 filters of section C: sources 01, 03 and 04; the budget by
// subfunction, the execution by tie group and subfunction.
const QString kOrcamentoInfantil = QStringLiteral(
    "    ((FONGRUPO = '01' OR FONGRUPO = '03' OR FONGRUPO = '04') AND ((SUBFUNCAO = '365') OR (SUBFUNCAO = '367') OR "
    "(SUBFUNCAO = '122'))) ");
// Narrower than the budget filter for each tie group: 200 counts only subfunctions 122 and 365,
// 210 and 211 count all five infant ones, and 240 and 241 count only 367.
const QString kExecucaoInfantil = QStringLiteral(
    "   ((FONGRUPO = '01' OR FONGRUPO = '03' OR FONGRUPO = '04') AND (     ((VINGRUPO   = '200') AND ((SUBFUNCAO = "
    "'122')    OR (SUBFUNCAO = '365')))   OR (((VINGRUPO  = '210') OR   (VINGRUPO  = '211')) AND ((SUBFUNCAO = "
    "'122') OR (SUBFUNCAO = '365') OR (SUBFUNCAO = '366') OR (SUBFUNCAO = '367') OR (SUBFUNCAO = '368')))   OR "
    "(((VINGRUPO  = '240') OR   (VINGRUPO  = '241')) AND  (SUBFUNCAO = '367')))) ");
// The budget side keeps only 361, 366 and 368, while the execution side below also takes 367 under
// tie group 200, and 122 under tie groups 220 and 221.
const QString kOrcamentoFundamental = QStringLiteral(
    "    ((FONGRUPO = '01' OR FONGRUPO = '03' OR FONGRUPO = '04') AND ((SUBFUNCAO = '361') OR (SUBFUNCAO = '366') OR "
    "(SUBFUNCAO = '368'))) ");
const QString kExecucaoFundamental = QStringLiteral(
    "   ((FONGRUPO = '01' OR FONGRUPO = '03' OR FONGRUPO = '04') AND (     ((VINGRUPO  = '200') AND ((SUBFUNCAO = "
    "'361') OR (SUBFUNCAO = '366') OR (SUBFUNCAO = '367') OR (SUBFUNCAO = '368')))   OR (((VINGRUPO  = '220') OR "
    "(VINGRUPO  = '221')) AND ((SUBFUNCAO = '122') OR (SUBFUNCAO = '361') OR (SUBFUNCAO = '366') OR (SUBFUNCAO = "
    "'367') OR (SUBFUNCAO = '368'))))) ");

// Statement 2's financial gains of the own resources, by tie group.
const QString kGanhosInfantil = QStringLiteral(" (SEQ = 0002) AND (FONGRUPO = '01') AND (VINGRUPO = '211') ");
// Differs from the infant filter only by tie group, 221 against 211.
const QString kGanhosFundamental = QStringLiteral(" (SEQ = 0002) AND (FONGRUPO = '01') AND (VINGRUPO = '221') ");

// The FUNDEB retained and not applied, for one execution column: with a
// gain the retention less what was applied, otherwise what was received
// less what was applied; never below 0.
double retidoNaoAplicado(double diferenca, double recebido, double retido, double aplicado)
{
    // A difference of exactly 0 takes the received branch. Example with a positive difference:
    // retido 100 and aplicado 80 give 20.00. With no difference: recebido 90 and aplicado 95 give
    // 0.
    if (diferenca > 0)
        return retido > aplicado ? ArredondaValor(retido - aplicado, 2) : 0.0;
    return recebido > aplicado ? ArredondaValor(recebido - aplicado, 2) : 0.0;
}

}  // namespace

// Statement 1 is computed once into T, and each of the four filters sums its PREV_ATUAL and
// ACUMULADO columns from it.
void TEnsinoQ6::GeraQuadroA(DataSet& CDS, const StatementPeriod& Periodo)
{
    DefineIfEmpty(CDS, TabelaReceitas());
    SaveLayoutFile(CDS, QStringLiteral("TREMALVORINEQ6A.XML"));

    // The running totals add the unrounded sums; rounding happens only on the values written to
    // the rows.
    double tp = 0.0;
    double ta = 0.0;
    TemporaryTable T(TEnsinoQ1::GeraQuadro, Periodo);
    const QString impostos = QStringLiteral("RECEITAS DE IMPOSTOS");
    const struct {
        int ordem;
        QString subgrupo;
        QString titulo;
        QString filtro;
    } linhas[] = {
        {1, QStringLiteral("RECEITAS"), QString::fromUtf8("Próprios"), QStringLiteral(" SEQ = 0002 ")},
        {2, QStringLiteral("RECEITAS"), QString::fromUtf8("Transferências da União"), QStringLiteral("SEQ = 0031")},
        {2, QStringLiteral("RECEITAS"), QString::fromUtf8("Transferências do Estado"), QStringLiteral("SEQ = 0040")},
        // Keeps statement 1's sign and stays out of the totals.
        {2, QString::fromUtf8("RETENÇÃO"), QString::fromUtf8("Retenções ao FUNDEB"), kRetencao},
    };
    for (int i = 0; i < 4; ++i) {
        const QVector<double> soma =
            T.Sum(linhas[i].filtro, {QStringLiteral("PREV_ATUAL"), QStringLiteral("ACUMULADO")});
        AppendRevenueRow(CDS, linhas[i].ordem, impostos, linhas[i].subgrupo, linhas[i].titulo,
                         ArredondaValor(soma[0], 2), ArredondaValor(soma[1], 2));
        // Indexes 0 to 2 are the three revenue rows, and index 3, the retention, is excluded from
        // the totals.
        if (i < 3) {
            tp += soma[0];
            ta += soma[1];
        }
        // The globals are written once the third row is added, so they hold rows 1 to 3 unrounded.
        // For example, 1000.004 + 200 + 300 gives 1500.004.
        if (i == 2) {
            TotalPrevAtual = tp;
            TotalAcumulado = ta;
        }
    }
}

void TEnsinoQ6::GeraQuadroB(DataSet& CDS, const StatementPeriod& Periodo)
{
    DefineIfEmpty(CDS, TabelaColunas());
    SaveLayoutFile(CDS, QStringLiteral("TREMALVORINEQ6B.XML"));
    // With TotalPrevAtual at 1500.004, 1500.004 × 25 / 100 = 375.001, which rounds to 375.00.
    AppendColumnsRow(CDS, 1, QString::fromUtf8("APLICAÇÃO MÍNIMA CONSTITUCIONAL"),
                     QStringLiteral("Prev. Atualizada (no Exer)"), QString::fromUtf8("Até Período (Arrec.)"),
                     ArredondaValor(TotalPrevAtual * 25 / 100, 2), ArredondaValor(TotalAcumulado * 25 / 100, 2));
}

// Rows go in print order, and the net rows must come last because they read the values already
// stored in CDS.
void TEnsinoQ6::GeraQuadroC(DataSet& CDS, const StatementPeriod& Periodo)
{
    DefineIfEmpty(CDS, TabelaDespesas());
    SaveLayoutFile(CDS, QStringLiteral("TREMALVORINEQ6C.XML"));
    const QString totais = QStringLiteral("DESPESAS TOTAIS");
    const QString deducoes = QString::fromUtf8("DEDUÇÕES");
    const QString infantil = QString::fromUtf8("EDUCAÇÃO INFANTIL");
    const QString fundamental = QStringLiteral("ENSINO FUNDAMENTAL");
    const QString retencao = QString::fromUtf8("RETENÇÃO AO FUNDEB");
    const QString ganhos = QString::fromUtf8("(-) Ganhos de Aplicações Financeiras");
    const QString naoAplicado = QString::fromUtf8("FUNDEB RETIDO E NÃO APLICADO NO RETORNO");

    // Infant and fundamental education, from statement 3.
    {
        // Each source statement lives in its own block, so its temporary exists only while its
        // rows are read.
        TemporaryTable T3(TEnsinoQ3::GeraQuadro, Periodo);
        // The infant line (ORDEM 2) is appended before the fundamental one (ORDEM 1). Each line
        // takes its budget filter and its execution filter from statement 3.
        AppendExpenseLines(
            CDS, T3, 6,
            {
                {2, totais, QStringLiteral("TOTAL"), infantil, kOrcamentoInfantil, kExecucaoInfantil},
                {1, totais, QStringLiteral("TOTAL"), fundamental, kOrcamentoFundamental, kExecucaoFundamental},
            },
            TotalPrevAtual, TotalAcumulado);
    }

    // The retention to FUNDEB, from statement 1, made positive before it is
    // rounded.
    {
        TemporaryTable T1(TEnsinoQ1::GeraQuadro, Periodo);
        const QVector<double> soma = T1.Sum(kRetencao, {QStringLiteral("PREV_ATUAL"), QStringLiteral("ACUMULADO")});
        ExpenseRow row(6, 3, totais, QStringLiteral("TOTAL"), retencao);
        // Statement 1 keeps the retention's sign, so a stored −500.5 becomes 500.5 here.
        row.dotacao = qAbs(soma[0]);
        // The one accumulated sum fills all three execution columns.
        row.execucao = QVector<double>(3, qAbs(soma[1]));
        AppendExpenseRow(CDS, row, TotalPrevAtual, TotalAcumulado);
    }

    // The financial gains of the own resources, from statement 2, the same
    // sum in the three execution columns.
    {
        TemporaryTable T2(TEnsinoQ2::GeraQuadro, Periodo);
        const struct {
            int ordem;
            QString subgrupo;
            QString filtro;
        } linhas[] = {{20, QStringLiteral("ENSINO INFANTIL"), kGanhosInfantil}, {10, fundamental, kGanhosFundamental}};
        for (const auto& linha : linhas) {
            ExpenseRow row(6, linha.ordem, deducoes, linha.subgrupo, ganhos);
            // Only the execution columns are set, so the budget stays as the row was constructed.
            row.execucao = QVector<double>(3, T2.Sum(linha.filtro, QStringLiteral("ACUMULADO")));
            AppendExpenseRow(CDS, row, TotalPrevAtual, TotalAcumulado);
        }
    }

    // FUNDEB retained and not applied, from statement 5's result and its
    // total expense.
    ExpenseRow naoAplicadoRow(6, 25, deducoes, naoAplicado, naoAplicado);
    {
        // In statement 5's section B, row ORDEM 2 holds what was received (VALOR1) and what was
        // retained (VALOR2), and row ORDEM 3's VALOR2 is the difference that chooses the branch in
        // retidoNaoAplicado.
        TemporaryTable T5B(TEnsinoQ5::GeraQuadroB, Periodo);
        const QVector<double> apuracao =
            T5B.First(QStringLiteral(" (ORDEM = 2) "), {QStringLiteral("VALOR1"), QStringLiteral("VALOR2")});
        const double recebido = apuracao[0];
        const double retido = apuracao[1];
        const double diferenca = T5B.First(QStringLiteral(" (ORDEM = 3) "), QStringLiteral("VALOR2"));
        TemporaryTable T5C(TEnsinoQ5::GeraQuadroC, Periodo);
        // One applied amount per execution column, each one giving one not-applied value.
        const QVector<double> aplicado = T5C.First(QStringLiteral(" (QUADRO = 5) AND (ORDEM = 1) "), ExecutionFields);
        for (double a : aplicado)
            naoAplicadoRow.execucao << retidoNaoAplicado(diferenca, recebido, retido, a);
    }
    // Appended after the statement 5 temporaries are out of scope, using the values copied into
    // the row.
    AppendExpenseRow(CDS, naoAplicadoRow, TotalPrevAtual, TotalAcumulado);

    // Net expenses, all from the stored values of rows 1 to 6.
    const QString liquidas = QString::fromUtf8("DESPESAS LÍQUIDAS");
    // U reads CDS itself, so its sums see every row appended above; run before them, it would find
    // nothing.
    TemporaryTable U(CDS);
    AppendNetLines(CDS, U, 6,
                   {
                       {31, liquidas, QStringLiteral("TOTAL"), infantil, QStringLiteral("(ORDEM = 2)"),
                        QStringLiteral(" (ORDEM = 20)")},
                       {30, liquidas, QStringLiteral("TOTAL"), fundamental, QStringLiteral(" (ORDEM = 1)"),
                        QStringLiteral(" (ORDEM = 10)")},
                   },
                   TotalAcumulado);
    ExpenseRow retencaoLiquida(6, 32, liquidas, QStringLiteral("TOTAL"), retencao);
    // Starts from the stored retention row, ORDEM 3, column by column.
    retencaoLiquida.execucao = U.Sum(QStringLiteral(" (ORDEM = 3)"), ExecutionFields);
    // Takes away the rounded not-applied value, for example 500.50 − 20.00 = 480.50.
    for (int i = 0; i < 3; ++i)
        retencaoLiquida.execucao[i] -= ArredondaValor(naoAplicadoRow.execucao[i], 2);
    AppendExpenseRow(CDS, retencaoLiquida, TotalPrevAtual, TotalAcumulado);
}
