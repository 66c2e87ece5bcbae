#pragma once
// A statement window's work without its dialogs: what it reads when it is
// shown, the quarter choice, the journal check, statement 1's revenue-table
// update and the run of the computations on the window's datasets. The
// windows and the headless tools call these, so both run the same sequence.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <cstddef>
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

// The statements, in the order of the statement list. This one list makes
// both the enum and kStatements, so the count of statements is the count of
// this list and a statement added to it has its place in every layer. Each
// layer has one row per statement (its computation here, its report and its
// window above), chosen by a switch over the enum without a default, so a
// layer that lacks a statement's row does not compile (-Werror=switch).
#define KORV_STATEMENTS(S) S(Q1) S(Q2) S(Q3) S(Q4) S(Q5) S(Q51) S(Q6) S(Q7) S(Q9)

#define KORV_STATEMENT_ENUMERATOR(name) name,
enum class Statement { KORV_STATEMENTS(KORV_STATEMENT_ENUMERATOR) };
#undef KORV_STATEMENT_ENUMERATOR

#define KORV_STATEMENT_VALUE(name) Statement::name,
inline constexpr std::array kStatements{KORV_STATEMENTS(KORV_STATEMENT_VALUE)};
#undef KORV_STATEMENT_VALUE

// A statement's place in the list: the index of its row in every layer.
constexpr int StatementIndex(Statement statement)
{
    return static_cast<int>(statement);
}
static_assert(
    [] {
        for (std::size_t i = 0; i < kStatements.size(); ++i)
            if (StatementIndex(kStatements[i]) != static_cast<int>(i))
                return false;
        return true;
    }(),
    "a statement's value is its place in the list");

// A layer's rows, one per statement in the list's order, made once by `rowOf`
// (the layer's switch) and indexed by StatementIndex.
template <class Row>
QVector<Row> EveryStatementRow(Row (*rowOf)(Statement))
{
    QVector<Row> all;
    all.reserve(static_cast<int>(kStatements.size()));
    for (const Statement statement : kStatements)
        all << rowOf(statement);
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
