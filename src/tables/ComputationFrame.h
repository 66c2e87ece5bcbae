#pragma once
// What every statement computation shares: the period it runs for, the
// amount rule, the computation query, the merge of the passes of a line, the
// sums over filters that composing statements and formula rows take, and the
// layout files.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <functional>

#include "KorvError.h"
#include "dataset/DataSet.h"

// An error of a computation itself (not of the database or the table).
class ComputationError : public KorvError {
public:
    using KorvError::KorvError;
};

// The period a computation runs for: handed to each entry point, and copied
// to every statement it composes.
struct StatementPeriod {
    QString Exercicio;     // fiscal year text, as read from the municipality record
    QDate DataIni;         // period start
    QDate DataFim;         // period end; bounds every journal sum
    qint32 Divisor = 1;    // 1 (reais) or 1000 (thousands of reais)
    QString ParamQuadro2;  // statement 2 option, "O" or "C"
};

// The function and the subfunction of a journal entry (P) as the queries
// read them: from the entry, else from its appropriation (D), else from the
// old programme code of its commitment (E).
inline const QString kEntryFunction =
    QStringLiteral("COALESCE(P.CDFUNCAO,    D.FUNCAO,    SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2))");
inline const QString kEntrySubfunction =
    QStringLiteral("COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3))");

// An entry point of a computation: fills CDS for the period.
using EntryPoint = void (*)(DataSet& CDS, const StatementPeriod& Periodo);

// A date as the queries write it: 'dd.mm.yyyy', apostrophes included.
QString SqlDateLiteral(const QDate& date);

// The two-digit month of a date, as the queries compare P.MES with it.
QString MonthOfDate(const QDate& date);

// The amount rule: a query amount divided by Divisor, rounded to 2 decimals.
double AmountRule(double amount, qint32 Divisor);

// The computation query: runs `select` through dm->cdsClasse and calls `row`
// once per result row, in the query's order, with cdsClasse on that row.
void RunComputationQuery(const QString& select, const std::function<void(const DataSet& query)>& row);

// The source group and tie fields that several statement layouts share:
// FONGRUPO, FONGRUPODESC, VINGRUPO, VINCODIGO, VINCODIGONOME.
QVector<FieldDef> SourceAndTieFields();

// Close the dataset, define it when it has no fields, open it.
void DefineIfEmpty(DataSet& CDS, const QVector<FieldDef>& layout);

// A line's title row: QUADRO, SEQ and TITULO set, every other field Null.
void AppendTitleRow(DataSet& CDS, int Quadro, int Seq, const QString& Titulo);

// Sets each named field of the pending row to the query column of the same
// name read as text (Null as the empty text).
void CopyColumnsAsText(DataSet& CDS, const DataSet& query, const QStringList& names);

// Sets each named field of the pending row to `value`.
void SetFields(DataSet& CDS, const QStringList& names, const QVariant& value);

// The amount columns of the revenue statements 1 and 2, in pass order:
// PREV_INICIAL, PREV_ATUAL, ACUMULADO.
extern const QStringList RevenueAmountFields;

// The start of a line of statements 1 and 2: opens the dataset and answers
// whether the line's passes are to run. Only quadros 1 and 2 have lines; a
// line whose first clause is empty is a title row, appended here.
bool BeginRevenueLine(DataSet& CDS, int Quadro, int Seq, const QString& Titulo, const QString& WherePrevIni);

// One amount column of a statement line: the query that sums it (empty
// when the line's clause for it is empty, which skips the pass), the query
// column holding the amount and the dataset field it fills.
struct Pass {
    QString select;
    QString column;
    QString field;
};

// The pass whose query is head + clause + tail; an empty clause gives an
// empty query, so the pass is skipped.
Pass MakePass(const QString& head, const QString& clause, const QString& tail, const QString& column,
              const QString& field);

// How a line builder's rows are keyed and filled.
struct MergeRules {
    QString keyFields;  // "QUADRO;RECEITA"
    // The key values of a query row, in the order of keyFields.
    std::function<QVariantList(const DataSet& query)> keyValues;
    // Sets the fields of a row that pass `pass` appends (descriptive fields
    // and the other amounts); the pass's own amount is set afterwards.
    std::function<void(DataSet& CDS, const DataSet& query, int pass)> fillNewRow;
};

// The rules of statements whose rows are keyed by QUADRO and query columns
// read as text, and whose new rows get QUADRO, SEQ, TITULO, the descriptive
// columns as text and 0 in every amount.
MergeRules DetailRules(int Quadro, int Seq, const QString& Titulo, const QStringList& keyColumns,
                       const QStringList& descriptive, const QStringList& amounts);

// The merge of passes: the first pass appends one row per result row; each
// later pass looks its result rows up by key and sets its amount in the row
// found, or appends a new row when there is none.
void MergePasses(DataSet& CDS, const QVector<Pass>& passes, const MergeRules& rules, qint32 Divisor);

// Sums of `fields` (Null as 0) over the rows that `filter` lets through;
// filtering stays on with that filter. Not rounded.
QVector<double> SumOverFilter(DataSet& table, const QString& filter, const QStringList& fields);

// The values of `fields` (Null as 0) on the first row that `filter` lets
// through, in the table's order; all 0 when it lets none through. Filtering
// stays on with that filter.
QVector<double> FirstOfFilter(DataSet& table, const QString& filter, const QStringList& fields);

// A temporary dataset of a composing computation: another statement computed
// on it for the caller's period, or a snapshot of the caller's own table. It
// is released with this object.
class TemporaryTable {
public:
    // Composition: runs the called entry point on the new, empty table for
    // a copy of the caller's period.
    TemporaryTable(EntryPoint entryPoint, const StatementPeriod& Periodo);
    // Snapshot: a copy of `source`'s data as it stands.
    explicit TemporaryTable(const DataSet& source);
    TemporaryTable(const TemporaryTable&) = delete;
    TemporaryTable& operator=(const TemporaryTable&) = delete;

    // A new snapshot replaces the data held.
    void Snapshot(const DataSet& source);

    // Sum over a filter (SumOverFilter) and first row of a filter
    // (FirstOfFilter) on this table.
    QVector<double> Sum(const QString& filter, const QStringList& fields);
    double Sum(const QString& filter, const QString& field);
    QVector<double> First(const QString& filter, const QStringList& fields);
    double First(const QString& filter, const QString& field);

    // Starts from 0, adds `fields` over `plus`, then subtracts them over
    // `minus`, row by row (the net rows of the expense tables).
    QVector<double> Difference(const QString& plus, const QString& minus, const QStringList& fields);

    DataSet& table() { return table_; }

private:
    DataSet table_;
};

// Writes a statement dataset's layout file into the year's data folder.
void SaveLayoutFile(DataSet& CDS, const QString& fileName);
