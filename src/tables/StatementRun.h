#pragma once
// A statement window's work without its dialogs: what it reads when it is
// shown, the quarter choice, the journal check, statement 1's revenue-table
// update and the run of the computations on the window's datasets. The
// windows and the headless tools call these, so both run the same sequence.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

#include "ComputationFrame.h"
#include "PrintSession.h"

// The fiscal year: field "Mexer" of the municipality record, re-read.
QString ReadFiscalYear();

// Sets ParamQuadro2 from QUADRO2 of section TREMALVORINE of KORV.INI ("O"
// when empty).
void LoadParamQuadro2();

// The first and last day of quarter 1 to 4 of the fiscal year, built as dates.
// A year that is not a number raises ConversionError.
void QuarterDates(int quarter, const QString& AnoExercicio, QDate& DataIni, QDate& DataFim);

// The fiscal-year check: true when DataFim lies in the fiscal year
// Exercicio (ConversionError when that is not a number). A period of another
// year would read none, or all, of this database's journal.
bool PeriodEndInFiscalYear(const QDate& DataFim, const QString& Exercicio);

// The journal check: false when the journal is empty or when the month of
// DataFim is later than the month of the journal's last date (months only).
bool JournalCoversPeriod(const QDate& DataFim);

// Statement 1's revenue-table update: rebuilds RECTAB.CODRENUMERO as the ten
// digits of a code shaped dddd.dd.dd.dd, only where it differs, in a
// transaction of its own (rolled back on error). Codes of any other shape are
// left alone. A row another user holds past the connection's lock timeout
// gives ComputationError saying so, nothing changed.
void UpdateRevenueCodes();

// The statements, in the order of the statement list. Each layer has one row
// per statement (its computation here, its report and its window above),
// chosen by a switch over this without a default: with warnings as errors a
// layer that lacks a statement's row does not compile.
enum class Statement { Q1, Q2, Q3, Q4, Q5, Q51, Q6, Q7, Q9 };
inline constexpr Statement kLastStatement = Statement::Q9;  // the last one above

// A layer's rows, one per statement in the list's order, made once by `rowOf`
// (the layer's switch) and indexed by the statement.
template <class Row>
QVector<Row> EveryStatementRow(Row (*rowOf)(Statement))
{
    QVector<Row> all;
    for (int i = 0; i <= static_cast<int>(kLastStatement); ++i)
        all << rowOf(static_cast<Statement>(i));
    return all;
}

// One row of the statement table: a statement as its window runs it once the
// period is accepted. Its key, the names of its datasets in the window's
// order and its computation; the windows and the tools take them from here.
struct StatementRun {
    Statement id = Statement::Q1;  // the row of the other layers
    QString number;                // the key: "1" ... "5" "5.1" "6" "7" "9"
    QStringList dataSets;
    // Fills the datasets, in order, for the period.
    void (*compute)(const QVector<DataSet*>& dataSets, const StatementPeriod& Periodo);
    bool updatesRevenueCodes = false;  // statement 1 rebuilds RECTAB's numbers first
    // The fields the window's datasets carry before any run (statement 7's
    // stored calculated fields); null when the computation defines them all.
    void (*defineFields)(const QVector<DataSet*>& dataSets) = nullptr;
    // The values its unit keeps between runs (totals a later section or
    // print reads).
    QVector<double*> unitValues = {};

    // Statement 1's revenue-table update when it has one, the open datasets
    // emptied, then the computation for the period, as one print
    // (PrintSession) whose reads start after the update; when the
    // computation fails, the datasets are emptied again before the error
    // goes on.
    void run(const QVector<DataSet*>& dataSets, const StatementPeriod& period,
             PrintStrategy strategy = PrintStrategy::Fast) const;
};

// The datasets a statement's window would own, empty, in its order, with
// the fields the window defines on them.
class StatementTables {
public:
    explicit StatementTables(const StatementRun& run);
    const QVector<DataSet*>& pointers() const { return pointers_; }
    DataSet& operator[](int i) const { return *pointers_[i]; }

private:
    std::vector<std::unique_ptr<DataSet>> tables_;
    QVector<DataSet*> pointers_;
};

// The statement table: every statement, in the order of the statement list.
const QVector<StatementRun>& StatementRuns();

// The row of a statement.
const StatementRun& StatementRunOf(Statement statement);

// The row of statement `number` ("1", "2", ... "5.1" ...); null when there is none.
const StatementRun* FindStatementRun(const QString& number);
