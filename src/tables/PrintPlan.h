#pragma once
// The plan of a fast print's reads. A statement's computation asks for its
// SELECTs one at a time, each when it needs the rows, so that on one
// attachment every read waits for the computation and for the read before
// it. The plan exists to read ahead: it walks the computation once without
// the database (no rows, no files written) to learn every SELECT the print
// will ask for, puts them in the order to read them (the costliest first,
// so that the longest reads start early), estimates what each costs from
// the print's first reads and decides, against what an extra attachment
// costs, how many extra attachments repay themselves; while the print runs
// it checks that reading at once still pays, and releases the extra
// attachments when it does not. The print then takes each result from it,
// in the computation's own order.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <set>
#include <tuple>

#include "firebird/QueryPrefetch.h"

// Figures of the last print, for the benchmark.
struct PrintStatistics {
    int selects = 0;             // SELECTs the computation asked for
    int run = 0;                 // SELECTs run on the database
    int reused = 0;              // basic statements copied instead of computed
    int workers = 0;             // extra attachments made
    double slowestSelectMs = 0;  // the longest single SELECT
    // Where the time went (milliseconds).
    double planMs = 0;              // the walk that learns the SELECTs
    double estimatedReadsMs = 0;    // the planned reads one after another, as estimated
    double attachMs = 0;            // what an extra attachment was taken to cost
    double ownReadsMs = 0;          // reads on the print's own attachment
    QVector<double> workerReadsMs;  // reads on each extra attachment
    double waitMs = 0;              // waiting for the extra attachments' reads
    double fillMs = 0;              // fetched rows put into the computation query
    double endMs = 0;               // stopping and detaching the extra attachments
    // Reading at once against one read alone (2: twice as much read in the
    // same time), as last measured; 0 when not measured.
    double atOnceSpeed = 0;
    int releasedAfter = 0;  // the extra attachments released after the SELECT of this number (0: kept)
    // What the print's reads take alone over the time the print spent
    // reading and waiting for them, where extra attachments read (0: not
    // measured); below 1 reading at once did not pay.
    double atOncePaid = 0;
    bool atOnceRefused = false;  // no extra attachment: reading at once did not pay for an earlier print of these reads
};

// What an extra attachment is taken to cost from now on, in milliseconds,
// instead of what prints measure (tests: 0 makes them free, so that a print
// of two reads or more on a small journal makes them); negative: measured
// again.
void SetExtraAttachmentCost(double ms);

// `select` took `ms` read alone, with no other attachment reading.
void RecordReadAlone(const QString& select, double ms);

// Reading at once is kept while it reads at least `speed` times as much as
// one read alone in the same time, from now on (tests: a speed no print
// reaches releases the extra attachments at the first measure and keeps
// the next prints from them); 0 or negative: the program's own threshold.
// A measure needs reads of `leastMeasuredReadsMs` in all (negative: the
// program's own least). Forgets the verdicts of earlier prints.
void SetReadingAtOnceThreshold(double speed, double leastMeasuredReadsMs = -1);

// How much reading at once read, against one read alone in the same time,
// measured on `reads` (the print's own and the extra attachments' reads,
// each against its latest time alone); 0 until a read of the print's own
// attachment and one of an extra attachment, each with a time alone, were
// made while another attachment read, for long enough to tell.
double ReadingAtOnceSpeed(const QVector<QueryPrefetch::Read>& reads);

// A basic statement composed for a period: the statement, Exercicio,
// DataIni, DataFim, Divisor, statement 2 option.
using BasicStatementKey = std::tuple<int, QString, QDate, QDate, qint32, QString>;

class PrintPlan {
public:
    // Its figures go into `statistics`, which outlives it.
    explicit PrintPlan(PrintStatistics& statistics);
    // Stops the reads ahead and detaches the extra attachments.
    ~PrintPlan();
    PrintPlan(const PrintPlan&) = delete;
    PrintPlan& operator=(const PrintPlan&) = delete;

    // Walks `walk` (the print's computation, whose SELECTs come back
    // without rows) to learn the SELECTs, puts `unitValues` back as they
    // were, and queues the reads ahead.
    void make(const QVector<double*>& unitValues, const std::function<void()>& walk);

    // While the walk runs.
    bool walking() const { return walking_; }
    // During the walk: the computation asks for `select`, a SELECT without
    // parameters.
    void asked(const QString& select);
    // During the walk: the computation composes the basic statement `key`
    // by `compose`; its SELECTs are learnt the first time only, as the
    // print computes it once.
    void composing(const BasicStatementKey& key, const std::function<void()>& compose);

    // After the walk: the rows of `select`, fetched ahead, waited for while
    // an extra attachment reads them, or read now on `own`; null when it
    // was not planned (or all its uses were taken).
    std::shared_ptr<const FetchedRows> take(const QString& select, SqlConnection& own);

private:
    void learn(const std::function<void()>& walk);
    void queueReads();
    void readDone(const QString& select, double ms);
    void checkReadingAtOnce();
    void judgeReadingAtOnce();

    PrintStatistics& statistics_;
    bool walking_ = false;
    bool repeating_ = false;  // learning a basic statement learnt before: nothing to learn
    QStringList learnt_;      // SELECTs in the order the computation asks for them
    std::set<BasicStatementKey> composed_;
    std::unique_ptr<QueryPrefetch> prefetch_;
    // The print's own reads until extra attachments start: their cost and time.
    bool started_ = false;
    int readCost_ = 0;
    double readMs_ = 0;
    int workerLimit_ = 0;  // extra attachments worth making on this database
    bool released_ = false;
    bool refused_ = false;  // no extra attachment: reading these reads at once did not pay before
    size_t readsKey_ = 0;   // the print's reads, for the verdict on reading them at once
    double takenMs_ = 0;    // the print's time reading and waiting for reads
};
