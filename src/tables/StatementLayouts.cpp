#include "StatementLayouts.h"

#include "funcoes.h"

namespace {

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
    CDS.setFieldValue(field, ArredondaValor(x, 2));
    if (base != 0.0)
        CDS.setFieldValue(field + QStringLiteral("_PER"), ArredondaValor(x / base * 100, 2));
}

}  // namespace

QVector<FieldDef> TabelaReceitas()
{
    return {integer("ORDEM"), text("GRUPO", 80), text("SUBGRUPO", 80), text("TITULO", 80),
            number("VALOR1"), number("VALOR2")};
}

QVector<FieldDef> TabelaColunas()
{
    return {integer("ORDEM"), text("GRUPO", 80), text("COLUNA1", 80), text("COLUNA2", 80),
            number("VALOR1"), number("VALOR2")};
}

QVector<FieldDef> TabelaDespesas()
{
    return {integer("QUADRO"),         integer("ORDEM"),    text("GRUPO", 255),     text("SUBGRUPO", 255),
            text("TITULO", 255),       number("DOTACAO"),   number("DOTACAO_PER"),  number("EMPENHADO"),
            number("EMPENHADO_PER"),   number("LIQUIDADO"), number("LIQUIDADO_PER"), number("PAGO"),
            number("PAGO_PER")};
}

QVector<FieldDef> TabelaSaldos()
{
    return {integer("ORDEM"), text("TITULO", 80), number("VALOR")};
}

const QStringList ExecutionFields = {QStringLiteral("EMPENHADO"), QStringLiteral("LIQUIDADO"),
                                     QStringLiteral("PAGO")};

void AppendExpenseRow(DataSet& CDS, const ExpenseRow& row, double baseDotacao, double baseExecucao)
{
    CDS.append();
    CDS.setFieldValue(QStringLiteral("QUADRO"), row.Quadro);
    CDS.setFieldValue(QStringLiteral("ORDEM"), row.Ordem);
    CDS.setFieldValue(QStringLiteral("GRUPO"), row.Grupo);
    CDS.setFieldValue(QStringLiteral("SUBGRUPO"), row.Subgrupo);
    CDS.setFieldValue(QStringLiteral("TITULO"), row.Titulo);
    if (row.dotacao)
        setAmount(CDS, QStringLiteral("DOTACAO"), *row.dotacao, baseDotacao);
    for (int i = 0; i < ExecutionFields.size(); ++i)
        setAmount(CDS, ExecutionFields[i], row.execucao.value(i), baseExecucao);
    CDS.post();
}

void AppendBalanceRow(DataSet& CDS, int Ordem, const QString& Titulo, double Valor)
{
    CDS.append();
    CDS.setFieldValue(QStringLiteral("ORDEM"), Ordem);
    CDS.setFieldValue(QStringLiteral("TITULO"), Titulo);
    CDS.setFieldValue(QStringLiteral("VALOR"), Valor);
    CDS.post();
}
