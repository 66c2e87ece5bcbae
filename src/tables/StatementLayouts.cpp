/*
 * Builds the field layouts of the statements' datasets and appends their rows, setting each field
 * by name between append and post. Expense rows go through setAmount, which rounds each amount to
 * two decimals and sets the matching _PER field from the unrounded value over a base. The
 * deduction and net line tables are plain data. AppendExpenseLines and AppendNetLines turn those
 * lines into rows by summing over a temporary table.
 */
#include "StatementLayouts.h"

#include "funcoes.h"

namespace {

// Integer and float fields carry no size; string fields carry the given one.
FieldDef integer(const char* name)
{
    return {QString::fromLatin1(name), FieldType::Integer};
}

FieldDef text(const char* name, int size)
{
    return {QString::fromLatin1(name), FieldType::String, size};
}

FieldDef number(const char* name)
{
    return {QString::fromLatin1(name), FieldType::Float};
}

// Sets an amount and its percentage by the percentage rule.
void setAmount(DataSet& CDS, const QString& field, double x, double base)
{
    // Example: x = 1234.567 over base 10000 stores 1234.57, and from the unrounded x it stores
    // 12.34567 rounded to 12.35.
    CDS.setFieldValue(field, ArredondaValor(x, 2));
    // A zero base leaves the _PER field unset instead of dividing by zero.
    if (base != 0.0)
        CDS.setFieldValue(field + QStringLiteral("_PER"), ArredondaValor(x / base * 100, 2));
}

}  // namespace

QVector<FieldDef> TabelaReceitas()
{
    return {integer("ORDEM"),   text("GRUPO", 80), text("SUBGRUPO", 80),
            text("TITULO", 80), number("VALOR1"),  number("VALOR2")};
}

QVector<FieldDef> TabelaColunas()
{
    return {integer("ORDEM"),    text("GRUPO", 80), text("COLUNA1", 80),
            text("COLUNA2", 80), number("VALOR1"),  number("VALOR2")};
}

QVector<FieldDef> TabelaDespesas()
{
    // Each amount is followed by its percentage field, whose name setAmount derives by appending
    // _PER.
    return {integer("QUADRO"),       integer("ORDEM"),    text("GRUPO", 255),      text("SUBGRUPO", 255),
            text("TITULO", 255),     number("DOTACAO"),   number("DOTACAO_PER"),   number("EMPENHADO"),
            number("EMPENHADO_PER"), number("LIQUIDADO"), number("LIQUIDADO_PER"), number("PAGO"),
            number("PAGO_PER")};
}

QVector<FieldDef> TabelaSaldos()
{
    return {integer("ORDEM"), text("TITULO", 80), number("VALOR")};
}

QVector<FieldDef> TabelaResumo()
{
    return {integer("QUADRO"), integer("SEQ"), text("GRUPO", 100), text("TITULO", 100), text("VALOR", 25)};
}

QVector<FieldDef> TabelaAplicacao()
{
    return {integer("QUADRO"),   integer("ORDEM"),        text("GRUPO", 255),  text("TITULO", 255),
            number("EMPENHADO"), number("EMPENHADO_PER"), number("LIQUIDADO"), number("LIQUIDADO_PER"),
            number("PAGO"),      number("PAGO_PER")};
}

void AppendRevenueRow(DataSet& CDS, int Ordem, const QString& Grupo, const QString& Subgrupo, const QString& Titulo,
                      double Valor1, double Valor2)
{
    // Every field is set between append and post, in layout order.
    CDS.append();
    CDS.setFieldValue(QStringLiteral("ORDEM"), Ordem);
    CDS.setFieldValue(QStringLiteral("GRUPO"), Grupo);
    CDS.setFieldValue(QStringLiteral("SUBGRUPO"), Subgrupo);
    CDS.setFieldValue(QStringLiteral("TITULO"), Titulo);
    CDS.setFieldValue(QStringLiteral("VALOR1"), Valor1);
    CDS.setFieldValue(QStringLiteral("VALOR2"), Valor2);
    CDS.post();
}

void AppendColumnsRow(DataSet& CDS, int Ordem, const QString& Grupo, const QVariant& Coluna1, const QString& Coluna2,
                      const QVariant& Valor1, double Valor2)
{
    CDS.append();
    CDS.setFieldValue(QStringLiteral("ORDEM"), Ordem);
    CDS.setFieldValue(QStringLiteral("GRUPO"), Grupo);
    CDS.setFieldValue(QStringLiteral("COLUNA1"), Coluna1);
    CDS.setFieldValue(QStringLiteral("COLUNA2"), Coluna2);
    CDS.setFieldValue(QStringLiteral("VALOR1"), Valor1);
    CDS.setFieldValue(QStringLiteral("VALOR2"), Valor2);
    CDS.post();
}

// The order matches execucao's indices: 0 EMPENHADO, 1 LIQUIDADO, 2 PAGO.
const QStringList ExecutionFields = {QStringLiteral("EMPENHADO"), QStringLiteral("LIQUIDADO"), QStringLiteral("PAGO")};

void AppendExpenseRow(DataSet& CDS, const ExpenseRow& row, double baseDotacao, double baseExecucao)
{
    CDS.append();
    CDS.setFieldValue(QStringLiteral("QUADRO"), row.Quadro);
    CDS.setFieldValue(QStringLiteral("ORDEM"), row.Ordem);
    CDS.setFieldValue(QStringLiteral("GRUPO"), row.Grupo);
    CDS.setFieldValue(QStringLiteral("SUBGRUPO"), row.Subgrupo);
    CDS.setFieldValue(QStringLiteral("TITULO"), row.Titulo);
    // With no budget, both DOTACAO and DOTACAO_PER are left unset.
    if (row.dotacao)
        setAmount(CDS, QStringLiteral("DOTACAO"), *row.dotacao, baseDotacao);
    for (int i = 0; i < ExecutionFields.size(); ++i)
        setAmount(CDS, ExecutionFields[i], row.execucao.value(i), baseExecucao);
    CDS.post();
}

void AppendExpenseLines(DataSet& CDS, TemporaryTable& T, int Quadro, const QVector<ExpenseLine>& lines,
                        double baseDotacao, double baseExecucao)
{
    for (const ExpenseLine& line : lines) {
        ExpenseRow row(Quadro, line.Ordem, line.Grupo, line.Subgrupo, line.Titulo);
        // An empty budget filter keeps dotacao empty, so the row's DOTACAO stays Null.
        if (!line.budgetFilter.isEmpty())
            row.dotacao = T.Sum(line.budgetFilter, QStringLiteral("ATUALIZADO"));
        row.execucao = T.Sum(line.executionFilter, ExecutionFields);
        AppendExpenseRow(CDS, row, baseDotacao, baseExecucao);
    }
}

QVector<QVector<double>> AppendNetLines(DataSet& CDS, TemporaryTable& U, int Quadro, const QVector<NetLine>& lines,
                                        double base)
{
    QVector<QVector<double>> amounts;
    for (const NetLine& line : lines) {
        ExpenseRow row(Quadro, line.Ordem, line.Grupo, line.Subgrupo, line.Titulo);
        // With minus empty, the amounts are plain sums over plus; otherwise U.Difference takes
        // plus less minus.
        row.execucao = line.minus.isEmpty() ? U.Sum(line.plus, ExecutionFields)
                                            : U.Difference(line.plus, line.minus, ExecutionFields);
        // The budget base plays no part here, since a net row never has a dotacao.
        AppendExpenseRow(CDS, row, 0.0, base);
        // Kept unrounded and in line order, one vector of three amounts per line.
        amounts << row.execucao;
    }
    return amounts;
}

QVector<ExpenseLine> DeductionLines(const QString& magisterio10, const QString& magisterio11, const QString& outras20,
                                    const QString& outras21)
{
    const QString deducoes = QString::fromUtf8("DEDUÇÕES");
    const QString magisterio = QString::fromUtf8("MAGISTÉRIO");
    const QString outras = QStringLiteral("OUTRAS");
    const QString aposentadorias = QString::fromUtf8("(-) Desp.c/ Aposent. (3.1.90.01.00)");
    const QString pensoes = QString::fromUtf8("(-) Desp.c/ Pensões (3.1.90.03.00)");
    // Each line's budget filter is empty, so the deduction rows carry no DOTACAO; the caller's
    // filter becomes the execution filter.
    return {
        {10, deducoes, magisterio, aposentadorias, QString(), magisterio10},
        {11, deducoes, magisterio, pensoes, QString(), magisterio11},
        {20, deducoes, outras, aposentadorias, QString(), outras20},
        {21, deducoes, outras, pensoes, QString(), outras21},
    };
}

QVector<NetLine> FundNetLines()
{
    const QString liquidas = QString::fromUtf8("DESPESAS LÍQUIDAS");
    // In each line, the plus filter picks the gross row and the minus filter picks the deduction
    // rows subtracted from it.
    return {
        {30, liquidas, QString(), QStringLiteral("TOTAL"), QStringLiteral("(ORDEM = 1)"),
         QStringLiteral(" (ORDEM = 10 OR ORDEM = 11 OR ORDEM = 20 OR ORDEM = 21)")},
        {31, liquidas, QString(), QString::fromUtf8("MAGISTÉRIO"), QStringLiteral(" (ORDEM = 2)"),
         QStringLiteral("(ORDEM = 10 OR ORDEM = 11)")},
        {32, liquidas, QString(), QStringLiteral("OUTRAS"), QStringLiteral("(ORDEM = 3)"),
         QStringLiteral("(ORDEM = 20 OR ORDEM = 21)")},
    };
}

void AppendBalanceRow(DataSet& CDS, int Ordem, const QString& Titulo, double Valor)
{
    // ORDEM, TITULO and VALOR are the three fields of TabelaSaldos.
    CDS.append();
    CDS.setFieldValue(QStringLiteral("ORDEM"), Ordem);
    CDS.setFieldValue(QStringLiteral("TITULO"), Titulo);
    CDS.setFieldValue(QStringLiteral("VALOR"), Valor);
    CDS.post();
}
