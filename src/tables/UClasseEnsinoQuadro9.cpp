/*
 * Builds statement 9's two sections into caller datasets. GeraQuadroA reads statements 1, 5, 5.1
 * and 7, each computed on a temporary for the period, and writes each amount as formatted text,
 * setting TotalVinculados on the way. GeraQuadroB copies applied amounts and percentages from
 * statements 6, 5, 5.1 and 7, and it uses TotalVinculados as the base of its last row's
 * percentages, so A has to run before B. Both finish by setting an index, so rows are read in
 * their number order whatever order they were appended in.
 */
#include "UClasseEnsinoQuadro9.h"

#include <optional>

#include "StatementLayouts.h"
#include "UClasseEnsinoQuadro1.h"
#include "UClasseEnsinoQuadro5.h"
#include "UClasseEnsinoQuadro51.h"
#include "UClasseEnsinoQuadro6.h"
#include "UClasseEnsinoQuadro7.h"
#include "dataset/NumberFormat.h"
#include "funcoes.h"

namespace UClasseEnsinoQuadro9 {
// Starts at 0.0, so a section B run before any section A leaves the last row's percentages Null.
double TotalVinculados = 0.0;
}  // namespace UClasseEnsinoQuadro9

using namespace UClasseEnsinoQuadro9;

namespace {

// The amounts and percentages of an application row, in field order.
const QStringList kAplicacao = {QStringLiteral("EMPENHADO"), QStringLiteral("EMPENHADO_PER"),
                                QStringLiteral("LIQUIDADO"), QStringLiteral("LIQUIDADO_PER"),
                                QStringLiteral("PAGO"),      QStringLiteral("PAGO_PER")};

// A row of section A; VALOR is the amount rounded to two decimals and
// written with Brazilian separators, Null on the rows of text alone.
void appendResumo(DataSet& CDS, int Seq, const QString& Grupo, const QString& Titulo,
                  std::optional<double> valor = std::nullopt)
{
    // Every summary row is written with QUADRO 0.
    CDS.append();
    CDS.setFieldValue(QStringLiteral("QUADRO"), 0);
    CDS.setFieldValue(QStringLiteral("SEQ"), Seq);
    CDS.setFieldValue(QStringLiteral("GRUPO"), Grupo);
    CDS.setFieldValue(QStringLiteral("TITULO"), Titulo);
    // Without a value, VALOR is never set on the row. An amount such as 1234.567 is rounded to
    // 1234.57 before it is formatted.
    if (valor)
        CDS.setFieldValue(QStringLiteral("VALOR"), FormatFloat(QStringLiteral("#,##0.00"), ArredondaValor(*valor, 2)));
    CDS.post();
}

// A row of section B: each of the six fields rounded to two decimals, or
// Null where a percentage has no base.
void appendAplicacao(DataSet& CDS, int Ordem, const QString& Grupo, const QString& Titulo,
                     const QVector<std::optional<double>>& valores)
{
    CDS.append();
    CDS.setFieldValue(QStringLiteral("QUADRO"), 2);
    CDS.setFieldValue(QStringLiteral("ORDEM"), Ordem);
    CDS.setFieldValue(QStringLiteral("GRUPO"), Grupo);
    CDS.setFieldValue(QStringLiteral("TITULO"), Titulo);
    // Walks the six application fields in order, so the vector passed in needs at least six
    // entries, given as amount then percentage three times.
    for (int i = 0; i < kAplicacao.size(); ++i)
        if (valores[i])
            CDS.setFieldValue(kAplicacao[i], ArredondaValor(*valores[i], 2));
    CDS.post();
}

// Wraps each plain double in an optional, so every one of the six fields is set.
void appendAplicacao(DataSet& CDS, int Ordem, const QString& Grupo, const QString& Titulo,
                     const QVector<double>& valores)
{
    appendAplicacao(CDS, Ordem, Grupo, Titulo, QVector<std::optional<double>>(valores.begin(), valores.end()));
}

}  // namespace

void TEnsinoQ9::GeraQuadroA(DataSet& CDS, const StatementPeriod& Periodo)
{
    DefineIfEmpty(CDS, TabelaResumo());
    SaveLayoutFile(CDS, QStringLiteral("TREMALVORINEQ9.XML"));
    const QString acumulado = QStringLiteral("ACUMULADO");

    {
        // Reads statement 1's rows SEQ 2, 30 and 50, using only the accumulated column.
        TemporaryTable T(TEnsinoQ1::GeraQuadro, Periodo);
        const QString impostos = QStringLiteral("RECEITAS DE IMPOSTOS");
        const QString constituicao = QString::fromUtf8("CONSTITUIÇÃO FEDERAL");
        appendResumo(CDS, 1, impostos, QString::fromUtf8("Impostos Próprios"),
                     T.First(QStringLiteral(" (SEQ = 0002) "), acumulado));
        appendResumo(CDS, 2, impostos, QString::fromUtf8("Transferências Constitucionais"),
                     T.First(QStringLiteral(" (SEQ = 0030) "), acumulado));
        // r serves both the total row and the 25 % minimum: a total of 1000 gives 250.
        const double r = T.First(QStringLiteral(" (SEQ = 0050) "), acumulado);
        appendResumo(CDS, 3, impostos, QStringLiteral("Total da Receita de Impostos"), r);
        appendResumo(CDS, 4, constituicao, QString::fromUtf8("Aplicação mínima de 25% das Receitas de"), r * 25 / 100);
        // A text-only row that carries on row 4's title.
        appendResumo(CDS, 5, constituicao, QStringLiteral("Impostos, conforme atigo 212"));
    }
    {
        TemporaryTable T(TEnsinoQ5::GeraQuadroA, Periodo);
        const QString fundeb = QStringLiteral("FUNDEB");
        const QString lei = QString::fromUtf8("LEI Nº 11.494, DE 20/06/07");
        const double a = T.First(QStringLiteral(" (ORDEM = 1)"), QStringLiteral("VALOR2"));
        appendResumo(CDS, 10, fundeb, QString::fromUtf8("Transferências do Exercício"), a);
        const double b = T.First(QStringLiteral(" (ORDEM = 2)"), QStringLiteral("VALOR2"));
        appendResumo(CDS, 11, fundeb, QString::fromUtf8("Aplicações Financeiras"), b);
        // Unrounded sum. A total of 1000 gives the 60 % row 600 and the 95 % row 950.
        const double t = a + b;
        appendResumo(CDS, 12, fundeb, QStringLiteral("Total do FUNDEB"), t);
        appendResumo(CDS, 20, lei, QString::fromUtf8("Magistério - art.22 - mínimo 60%"), t * 60 / 100);
        appendResumo(CDS, 21, lei, QString::fromUtf8("Aplicação total - art.21, §2º - mínima de 95%"), t * 95 / 100);
    }
    {
        TemporaryTable T(TEnsinoQ51::GeraQuadroA, Periodo);
        const QString fundef = QStringLiteral("FUNDEF");
        const QString lei = QString::fromUtf8("LEI Nº 9424, de 24/12/96");
        const QString valor = QStringLiteral("VALOR");
        appendResumo(CDS, 30, fundef, QStringLiteral("Saldo de Exer.Anteriores"),
                     T.First(QStringLiteral(" (ORDEM = 1)"), valor));
        appendResumo(CDS, 31, fundef, QString::fromUtf8("Aplicações Financeiras"),
                     T.First(QStringLiteral(" (ORDEM = 2)"), valor));
        // The FUNDEF total is statement 5.1's own ORDEM 3 row, not the sum of the two rows above.
        // Row 41 repeats it as 100 %.
        const double f = T.First(QStringLiteral(" (ORDEM = 3)"), valor);
        appendResumo(CDS, 32, fundef, QStringLiteral("Total do FUNDEF"), f);
        appendResumo(CDS, 40, lei, QString::fromUtf8("Magistério - mínimo de 60%"), f * 60 / 100);
        appendResumo(CDS, 41, lei, QStringLiteral("Total - 100% dos recursos"), f);
    }
    {
        TemporaryTable T(TEnsinoQ7::GeraQuadro, Periodo);
        const QString vinculados = QStringLiteral("RECURSOS VINCULADOS");
        // Every statement 7 row is written with SEQ 1, so this filter takes all of them.
        const QVector<double> soma =
            T.Sum(QStringLiteral(" SEQ = 1 "), {QStringLiteral("ARRECADADO"), QStringLiteral("SALDO_ANT")});
        const double g = soma[0];
        const double h = soma[1];
        appendResumo(CDS, 50, vinculados, QString::fromUtf8("Recebidos no Exercício"), g);
        appendResumo(CDS, 51, vinculados, QStringLiteral("Saldo de Exer.Anteriores"), h);
        appendResumo(CDS, 52, vinculados, QStringLiteral("Total de Rec.Vinculados"), g + h);
        // Stored rounded: 100.004 + 50.003 = 150.007 becomes 150.01.
        TotalVinculados = ArredondaValor(g + h, 2);
        appendResumo(CDS, 53, vinculados, QString::fromUtf8("APLICAÇÃO TOTAL DE 100% Eventual saldo não aplicado"));
        appendResumo(CDS, 54, vinculados, QString::fromUtf8("deverá ser aplicado no exercício seguinte"));
    }
    // With SEQ as the index, reads come in SEQ order.
    CDS.setIndexFieldNames(QStringLiteral("SEQ"));
}

void TEnsinoQ9::GeraQuadroB(DataSet& CDS, const StatementPeriod& Periodo)
{
    DefineIfEmpty(CDS, TabelaAplicacao());
    SaveLayoutFile(CDS, QStringLiteral("TREMALVORINEQ9B.XML"));

    // Own resources: statement 6's three net rows added up, percentages
    // included.
    {
        // Running statement 6's section A sets the totals that its section C takes as the base of
        // its percentages.
        TemporaryTable A(TEnsinoQ6::GeraQuadroA, Periodo);
        TemporaryTable B(TEnsinoQ6::GeraQuadroB, Periodo);
        TemporaryTable C(TEnsinoQ6::GeraQuadroC, Periodo);
        const QString proprios = QString::fromUtf8("Recursos Próprios - Ed. Básica");
        // The percentage fields of the three net rows are added up like the amounts.
        appendAplicacao(CDS, 1, proprios, proprios,
                        C.Sum(QStringLiteral(" (ORDEM = 30) OR  (ORDEM = 31) OR  (ORDEM = 32) "), kAplicacao));
    }
    // FUNDEB: statement 5's net rows.
    {
        TemporaryTable A(TEnsinoQ5::GeraQuadroA, Periodo);
        TemporaryTable B(TEnsinoQ5::GeraQuadroB, Periodo);
        TemporaryTable C(TEnsinoQ5::GeraQuadroC, Periodo);
        const QString fundeb = QStringLiteral("FUNDEB");
        appendAplicacao(CDS, 2, fundeb, QString::fromUtf8("Magistério"),
                        C.First(QStringLiteral(" ORDEM = 31 "), kAplicacao));
        appendAplicacao(CDS, 3, fundeb, QStringLiteral("Outras"), C.First(QStringLiteral(" ORDEM = 32 "), kAplicacao));
        appendAplicacao(CDS, 3, fundeb, QStringLiteral("Total"), C.First(QStringLiteral(" ORDEM = 30 "), kAplicacao));
    }
    // FUNDEF of previous years: statement 5.1's net rows, whose balance the
    // titles name.
    {
        TemporaryTable A(TEnsinoQ51::GeraQuadroA, Periodo);
        TemporaryTable B(TEnsinoQ51::GeraQuadroB, Periodo);
        const QString fundef = QStringLiteral("FUNDEF EXERC.ANTERIORES");
        appendAplicacao(CDS, 4, fundef, QString::fromUtf8("Magistério"),
                        B.First(QStringLiteral(" ORDEM = 31 "), kAplicacao));
        appendAplicacao(CDS, 5, fundef, QStringLiteral("Total"), B.First(QStringLiteral(" ORDEM = 30 "), kAplicacao));
    }
    // The other tied resources: statement 7's expense over section A's total.
    {
        TemporaryTable T(TEnsinoQ7::GeraQuadro, Periodo);
        // Each amount is followed by its percentage to match kAplicacao's order. For example, 300
        // over a TotalVinculados of 1200 gives 25.
        const QVector<double> soma = T.Sum(QStringLiteral(" SEQ = 1 "), ExecutionFields);
        QVector<std::optional<double>> valores;
        for (double x : soma) {
            valores << x;
            // With a zero base the percentage stays Null rather than being divided by zero.
            valores << (TotalVinculados != 0 ? std::optional<double>(x / TotalVinculados * 100) : std::nullopt);
        }
        const QString outras = QString::fromUtf8("OUTRAS VINCULAÇÕES");
        appendAplicacao(CDS, 6, outras, outras, valores);
    }
    // Makes reads follow ORDEM, so the two FUNDEB rows with ORDEM 3 sort together.
    CDS.setIndexFieldNames(QStringLiteral("ORDEM"));
}
