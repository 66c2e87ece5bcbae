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

class PrintLearning;
struct PrintStatistics;

// A basic statement composed for a period: the statement, Exercicio,
// DataIni, DataFim, Divisor, statement 2 option.
using BasicStatementKey = std::tuple<int, QString, QDate, QDate, qint32, QString>;

class PrintPlan {
public:
    // Its figures go into `statistics`; it decides by what earlier prints
    // learnt and adds what it learns to `learning`. Both outlive it.
    PrintPlan(PrintStatistics& statistics, PrintLearning& learning);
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

    PrintStatistics& statistics_;
    PrintLearning& learning_;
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
