#pragma once
// One print of a statement: what its computations share from the period
// handed to them to their last row. The fast way first walks the
// computation once without the database (no rows, no files written) to learn
// the print's SELECTs, has a few extra attachments fetch them ahead, and
// hands each result to the computation query when the computation asks for
// it, in the computation's own order. A basic statement that the print
// composes several times with the same period values and option is computed
// once, and every temporary that needs it gets a copy. Nothing outlives the
// print. The plain way runs each SELECT on the one connection when asked.

#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "ComputationFrame.h"
#include "firebird/QueryPrefetch.h"

enum class PrintStrategy {
    Fast,   // SELECTs fetched ahead on extra attachments, basic statements computed once
    Plain,  // one attachment, no reuse, every SELECT when the computation asks
};

// Figures of the last print, for the benchmark.
struct PrintStatistics {
    int selects = 0;             // SELECTs the computation asked for
    int run = 0;                 // SELECTs run on the database
    int reused = 0;              // basic statements copied instead of computed
    int workers = 0;             // extra attachments made
    double slowestSelectMs = 0;  // the longest single SELECT
    // Where the time went (milliseconds).
    double planMs = 0;             // the walk that learns the SELECTs
    double estimatedReadsMs = 0;   // the planned reads one after another, as estimated
    double attachMs = 0;           // what an extra attachment was taken to cost
    double ownReadsMs = 0;         // reads on the print's own attachment
    QVector<double> workerReadsMs; // reads on each extra attachment
    double waitMs = 0;             // waiting for the extra attachments' reads
    double fillMs = 0;             // fetched rows put into the computation query
    double endMs = 0;              // stopping and detaching the extra attachments
};
PrintStatistics LastPrintStatistics();

// What an extra attachment is taken to cost from now on, in milliseconds,
// instead of what prints measure (tests: 0 makes them free, so that a print
// of two reads or more on a small journal makes them); negative: measured
// again.
void SetExtraAttachmentCost(double ms);

class PrintSession final : public DataProvider {
public:
    // Installs itself on the data module's computation query for its life.
    // `reusable`: the entry points of the basic statements, whose rows
    // depend only on the period, the statement 2 option and the database.
    // `walk` computes what the print computes, on datasets of its own; the
    // fast way walks it once to learn the SELECTs, and puts `unitValues`
    // (the totals the units keep for later sections) back as they were
    // afterwards.
    PrintSession(PrintStrategy strategy, const QVector<EntryPoint>& reusable, const QVector<double*>& unitValues,
                 const std::function<void()>& walk);
    ~PrintSession() override;
    PrintSession(const PrintSession&) = delete;
    PrintSession& operator=(const PrintSession&) = delete;

    // The session of the print running now; null outside a print.
    static PrintSession* current();

    // While the SELECTs are being learnt no database is read and no file
    // is written.
    bool planning() const { return planning_; }

    // The computation query's rows for `commandText`.
    void provide(DataSet& target, const QString& commandText, const QVariantList& params) override;

    // Composition: runs `entryPoint` on `table` for the period, or gives
    // `table` a copy of what an earlier run of the same basic statement for
    // the same period in this print made.
    void compose(EntryPoint entryPoint, const StatementPeriod& Periodo, DataSet& table);

private:
    // Basic statement, Exercicio, DataIni, DataFim, Divisor, statement 2 option.
    using Key = std::tuple<int, QString, QDate, QDate, qint32, QString>;

    void plan(const QVector<double*>& unitValues, const std::function<void()>& walk);
    void learn(const std::function<void()>& walk);
    void fetchAhead();
    void readDone(const QString& select, double ms);
    void providePlain(DataSet& target, const QString& commandText, const QVariantList& params);
    PrintStrategy strategy_;
    QVector<EntryPoint> reusable_;
    DataProvider* previousProvider_ = nullptr;
    bool planning_ = false;
    bool repeating_ = false;  // learning a basic statement learnt before: nothing to learn
    QStringList learnt_;  // SELECTs in the order the computation asks for them
    std::set<Key> planned_;
    std::map<Key, std::unique_ptr<DataSet>> computed_;
    std::unique_ptr<QueryPrefetch> prefetch_;
    // The print's own reads until extra attachments start: their cost and time.
    bool started_ = false;
    int readCost_ = 0;
    double readMs_ = 0;
    int workerLimit_ = 0;  // extra attachments worth making on this database
};
