/*
 * Shared helpers for statement computations. They format dates for query text, round amounts, run
 * queries on dm->cdsClasse row by row and define datasets. The pass merge builds statement lines
 * from several queries: pass 0 appends rows, and later passes locate rows by key and fill them.
 * Filter sums and TemporaryTable let a computation read another statement's results or a copy of
 * its own table. Every filter helper leaves the table filtered with the filter it last applied.
 */
#include "ComputationFrame.h"

#include "BaseDados.h"
#include "BaseDadosConfig.h"
#include "PrintSession.h"
#include "funcoes.h"

QString SqlDateLiteral(const QDate& date)
{
    // The day and month have two digits and the year four, wrapped in apostrophes for direct use
    // in query text.
    return QLatin1Char('\'') + date.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('\'');
}

QString MonthOfDate(const QDate& date)
{
    // The month always has two digits, so March gives "03".
    return date.toString(QStringLiteral("MM"));
}

double AmountRule(double amount, qint32 Divisor)
{
    // For example, 1234567.0 with a Divisor of 1000 gives 1234.567, which ArredondaValor rounds to
    // two decimals. With a Divisor of 1 only the rounding applies.
    return ArredondaValor(amount / Divisor, 2);
}

void RunComputationQuery(const QString& select, const std::function<void(const DataSet& query)>& row)
{
    // All calls share one dataset, so calling this again from inside `row` would close and replace
    // the query being walked.
    ClientDataSet& query = dm->cdsClasse;
    query.close();
    query.setCommandText(select);
    query.open();
    for (query.first(); !query.eof(); query.next())
        row(query);
}

QVector<FieldDef> SourceAndTieFields()
{
    return {
        {QStringLiteral("FONGRUPO"), FieldType::String, 3},
        {QStringLiteral("FONGRUPODESC"), FieldType::String, 70},
        {QStringLiteral("VINGRUPO"), FieldType::String, 3},
        {QStringLiteral("VINCODIGO"), FieldType::String, 3},
        {QStringLiteral("VINCODIGONOME"), FieldType::String, 70},
    };
}

void DefineIfEmpty(DataSet& CDS, const QVector<FieldDef>& layout)
{
    CDS.close();
    // Fields are defined only when the dataset has none, so a dataset already defined keeps its
    // own layout and `layout` is ignored.
    if (CDS.fieldCount() == 0) {
        for (const FieldDef& def : layout)
            CDS.addField(def);
        CDS.createDataSet();
    }
    CDS.open();
}

void AppendTitleRow(DataSet& CDS, int Quadro, int Seq, const QString& Titulo)
{
    CDS.append();
    CDS.setFieldValue(QStringLiteral("QUADRO"), Quadro);
    CDS.setFieldValue(QStringLiteral("SEQ"), Seq);
    CDS.setFieldValue(QStringLiteral("TITULO"), Titulo);
    CDS.post();
}

void CopyColumnsAsText(DataSet& CDS, const DataSet& query, const QStringList& names)
{
    for (const QString& name : names)
        CDS.setFieldValue(name, query.fieldByName(name).asString());
}

void SetFields(DataSet& CDS, const QStringList& names, const QVariant& value)
{
    for (const QString& name : names)
        CDS.setFieldValue(name, value);
}

const QStringList RevenueAmountFields = {QStringLiteral("PREV_INICIAL"), QStringLiteral("PREV_ATUAL"),
                                         QStringLiteral("ACUMULADO")};

bool BeginRevenueLine(DataSet& CDS, int Quadro, int Seq, const QString& Titulo, const QString& WherePrevIni)
{
    CDS.open();
    // For any other quadro, nothing is appended and no pass runs.
    if (Quadro != 1 && Quadro != 2)
        return false;
    if (WherePrevIni.isEmpty()) {
        AppendTitleRow(CDS, Quadro, Seq, Titulo);  // no query runs for the line
        return false;
    }
    return true;
}

Pass MakePass(const QString& head, const QString& clause, const QString& tail, const QString& column,
              const QString& field)
{
    // For example, head "SELECT … WHERE ", a clause and a tail give one query. An empty clause
    // yields an empty select, which MergePasses skips.
    return {clause.isEmpty() ? QString() : head + clause + tail, column, field};
}

MergeRules DetailRules(int Quadro, int Seq, const QString& Titulo, const QStringList& keyColumns,
                       const QStringList& descriptive, const QStringList& amounts)
{
    MergeRules rules;
    // For example, keyColumns {"RECEITA"} gives "QUADRO;RECEITA", in the same order as keyValues
    // builds its list.
    rules.keyFields = QStringLiteral("QUADRO;") + keyColumns.join(QLatin1Char(';'));
    rules.keyValues = [=](const DataSet& query) {
        QVariantList values{Quadro};
        for (const QString& column : keyColumns)
            values << query.fieldByName(column).asString();
        return values;
    };
    rules.fillNewRow = [=](DataSet& CDS, const DataSet& query, int) {
        CDS.setFieldValue(QStringLiteral("QUADRO"), Quadro);
        CDS.setFieldValue(QStringLiteral("SEQ"), Seq);
        CDS.setFieldValue(QStringLiteral("TITULO"), Titulo);
        CopyColumnsAsText(CDS, query, descriptive);
        // Every amount starts at 0, so a row appended by one pass shows 0 for the columns that no
        // pass fills.
        SetFields(CDS, amounts, 0.0);
    };
    return rules;
}

void MergePasses(DataSet& CDS, const QVector<Pass>& passes, const MergeRules& rules, qint32 Divisor)
{
    for (int pass = 0; pass < passes.size(); ++pass) {
        const Pass& p = passes[pass];
        if (p.select.isEmpty())
            continue;
        RunComputationQuery(p.select, [&](const DataSet& query) {
            const double amount = AmountRule(query.fieldByName(p.column).asFloat(), Divisor);
            // The pass index is the position in `passes`, skipped passes included. Index 0 always
            // appends, even for rows with the same key. A later pass appends only when locate
            // finds no row.
            if (pass > 0 && CDS.locate(rules.keyFields, rules.keyValues(query))) {
                CDS.edit();
            } else {
                CDS.append();
                rules.fillNewRow(CDS, query, pass);
            }
            // This writes the pass's own amount into the row found or the row just appended,
            // replacing whatever that field held.
            CDS.setFieldValue(p.field, amount);
            CDS.post();
        });
    }
}

namespace {

// Filters the table and adds `sign` times each field of every row let
// through to its accumulator.
void AccumulateOverFilter(DataSet& table, const QString& filter, const QStringList& fields, double sign,
                          QVector<double>& sums)
{
    table.setFilter(filter);
    table.setFiltered(true);
    table.open();
    for (table.first(); !table.eof(); table.next())
        for (int i = 0; i < fields.size(); ++i)
            sums[i] += sign * table.fieldByName(fields[i]).asFloat();
}

}  // namespace

QVector<double> SumOverFilter(DataSet& table, const QString& filter, const QStringList& fields)
{
    // Each sum starts at 0, so a filter that lets no row through gives all zeros.
    QVector<double> sums(fields.size(), 0.0);
    AccumulateOverFilter(table, filter, fields, 1.0, sums);
    return sums;
}

QVector<double> FirstOfFilter(DataSet& table, const QString& filter, const QStringList& fields)
{
    QVector<double> values(fields.size(), 0.0);
    table.setFilter(filter);
    table.setFiltered(true);
    table.open();
    table.first();
    if (!table.eof())
        for (int i = 0; i < fields.size(); ++i)
            values[i] = table.fieldByName(fields[i]).asFloat();
    return values;
}

TemporaryTable::TemporaryTable(EntryPoint entryPoint, const StatementPeriod& Periodo)
{
    // When a print session is current, it runs the composition. Otherwise the entry point fills
    // table_ directly.
    if (PrintSession* print = PrintSession::current())
        print->compose(entryPoint, Periodo, table_);
    else
        entryPoint(table_, Periodo);
}

TemporaryTable::TemporaryTable(const DataSet& source)
{
    Snapshot(source);
}

void TemporaryTable::Snapshot(const DataSet& source)
{
    table_.copyFrom(source);
    table_.open();
}

QVector<double> TemporaryTable::Sum(const QString& filter, const QStringList& fields)
{
    return SumOverFilter(table_, filter, fields);
}

double TemporaryTable::Sum(const QString& filter, const QString& field)
{
    // The single-field list yields a single sum, returned alone.
    return Sum(filter, QStringList{field}).constFirst();
}

QVector<double> TemporaryTable::First(const QString& filter, const QStringList& fields)
{
    return FirstOfFilter(table_, filter, fields);
}

double TemporaryTable::First(const QString& filter, const QString& field)
{
    return First(filter, QStringList{field}).constFirst();
}

QVector<double> TemporaryTable::Difference(const QString& plus, const QString& minus, const QStringList& fields)
{
    QVector<double> values(fields.size(), 0.0);
    // For example, plus rows of 100 and 50 and a minus row of 30 give 120. The table is left
    // filtered by `minus`.
    AccumulateOverFilter(table_, plus, fields, 1.0, values);
    AccumulateOverFilter(table_, minus, fields, -1.0, values);
    return values;
}

void SaveLayoutFile(DataSet& CDS, const QString& fileName)
{
    // While the current print session is planning, no file is written.
    if (const PrintSession* print = PrintSession::current(); print && print->planning())
        return;
    // The file name is appended directly to the folder RetornaDiretorio returns for "D".
    CDS.saveToFile(RetornaDiretorio(QStringLiteral("D")) + fileName);
}
