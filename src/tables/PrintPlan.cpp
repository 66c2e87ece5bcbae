#include "PrintPlan.h"

#include <QElapsedTimer>
#include <QHash>
#include <QThread>
#include <algorithm>

#include "BaseDados.h"
#include "PrintLearning.h"
#include "PrintStatistics.h"
#include "errors/ProgramError.h"
#include "firebird/DatabaseError.h"

namespace {

// A rough cost of a SELECT beside the others of the print: it reads the
// journal once and looks up a row of another table per join and journal
// row, which costs about as much again. The costliest go first, so that the
// longest reads start early and the print waits least for them.
int estimatedCost(const QString& select)
{
    return 1 + static_cast<int>(select.count(QStringLiteral(" JOIN ")));
}

// The database's pages and the engine's page cache, in pages, and the
// page size in bytes.
struct DatabaseSize {
    qint64 pages = 0;
    qint64 cache = 0;
    qint64 pageSize = 0;
};
DatabaseSize databaseSize()
{
    try {
        const std::shared_ptr<const FetchedRows> size = FetchAll(
            dm->Conexao, QStringLiteral("SELECT MON$PAGES, MON$PAGE_BUFFERS, MON$PAGE_SIZE FROM MON$DATABASE"));
        if (!size->rows.isEmpty()) {
            const dbx::Row& row = size->rows.constFirst();
            return {row.at(0).toLongLong(), row.at(1).toLongLong(), row.at(2).toLongLong()};
        }
    } catch (const DatabaseError&) {
    }
    return {};  // not told: one read at a time
}

// The units' totals as they stand, to be put back.
class SavedValues {
public:
    explicit SavedValues(const QVector<double*>& values) : values_(values)
    {
        for (const double* value : values)
            saved_ << *value;
    }
    void restore() const
    {
        for (int i = 0; i < saved_.size(); ++i)
            *values_[i] = saved_[i];
    }

private:
    const QVector<double*>& values_;
    QVector<double> saved_;
};

}  // namespace

PrintPlan::PrintPlan(PrintStatistics& statistics, PrintLearning& learning)
    : statistics_(statistics), learning_(learning)
{
}

PrintPlan::~PrintPlan()
{
    if (!prefetch_)
        return;
    QElapsedTimer timer;
    timer.start();
    prefetch_->stop();
    statistics_.endMs = timer.nsecsElapsed() / 1.0e6;
    if (started_)  // whether reading at once paid, over the whole print
        statistics_.atOncePaid = learning_.judgePrint(readsKey_, prefetch_->reads(), takenMs_);
    const QueryPrefetch::Statistics fetched = prefetch_->statistics();
    statistics_.workers = fetched.workers;
    statistics_.run += fetched.run;
    statistics_.slowestSelectMs = std::max(statistics_.slowestSelectMs, fetched.slowestMs);
    statistics_.ownReadsMs += fetched.ownMs;
    statistics_.workerReadsMs = fetched.workerMs;
    statistics_.waitMs = fetched.waitMs;
    if (fetched.workers > 0)
        learning_.attachmentsMade(fetched.attachMs);
}

void PrintPlan::make(const QVector<double*>& unitValues, const std::function<void()>& walk)
{
    // The walk writes the units' totals as the print does; put back, they
    // end as the print leaves them even where it fails half-way.
    QElapsedTimer timer;
    timer.start();
    const SavedValues saved(unitValues);
    learn(walk);
    saved.restore();
    statistics_.planMs = timer.nsecsElapsed() / 1.0e6;
    queueReads();
}

void PrintPlan::learn(const std::function<void()>& walk)
{
    // The walk without the database: every SELECT is learnt, none is read,
    // no file is written; it stops where the computation would fail on its
    // rowless results (a computation's, a table's or a database's error),
    // which the print then reaches by itself. Anything else (no memory, a
    // fault) ends the print here.
    walking_ = true;
    try {
        walk();
    } catch (const ProgramError&) {
    }
    walking_ = false;
    composed_.clear();
}

void PrintPlan::asked(const QString& select)
{
    if (!repeating_)
        learnt_ << select;
}

void PrintPlan::composing(const BasicStatementKey& key, const std::function<void()>& compose)
{
    // A repeat still lays out its (empty) table for the composing
    // computation. A basic statement composes no other.
    repeating_ = !composed_.insert(key).second;
    try {
        compose();
    } catch (...) {
        repeating_ = false;
        throw;
    }
    repeating_ = false;
}

void PrintPlan::queueReads()
{
    // One job per distinct SELECT, needed first where the walk first asked
    // for it, taken as often as the walk asked for it.
    QVector<QueryPrefetch::Job> jobs;
    QHash<QString, int> jobOf;
    for (int need = 0; need < learnt_.size(); ++need) {
        const QString& select = learnt_[need];
        if (const auto found = jobOf.constFind(select); found != jobOf.constEnd()) {
            ++jobs[*found].uses;
        } else {
            jobOf.insert(select, static_cast<int>(jobs.size()));
            jobs << QueryPrefetch::Job{select, need, 1};
        }
    }
    learnt_.clear();
    std::stable_sort(jobs.begin(), jobs.end(), [](const QueryPrefetch::Job& a, const QueryPrefetch::Job& b) {
        return estimatedCost(a.sql) > estimatedCost(b.sql);
    });

    // Reads at once pay only while the engine's page cache holds a good
    // part of the database (measured: from a quarter up); below that they
    // evict each other's pages and take longer together than in turn.
    const DatabaseSize size = databaseSize();
    workerLimit_ = QueryPrefetch::WorkerLimit(size.pages * size.pageSize, QThread::idealThreadCount());
    if (jobs.size() < 2 || size.cache * 4 < size.pages || workerLimit_ == 0)
        return;  // every read when the computation asks, as the plain way reads
    for (const QueryPrefetch::Job& job : jobs)
        readsKey_ = qHashMulti(readsKey_, job.sql);
    if (learning_.refusesExtraAttachments(readsKey_)) {
        refused_ = true;  // the reads are still timed, alone
        statistics_.atOnceRefused = true;
    }
    // The extra attachments start once the print's own reads have shown
    // what its reads take on this journal (readDone()).
    prefetch_ = std::make_unique<QueryPrefetch>(dm->Conexao, 0);
    prefetch_->submit(jobs);
    prefetch_->endSubmissions();
}

std::shared_ptr<const FetchedRows> PrintPlan::take(const QString& select, SqlConnection& own)
{
    if (!prefetch_)
        return nullptr;
    QElapsedTimer timer;
    timer.start();
    bool read = false;
    std::shared_ptr<const FetchedRows> rows = prefetch_->take(select, own, &read);
    const double ms = timer.nsecsElapsed() / 1.0e6;
    takenMs_ += ms;
    if (started_) {
        checkReadingAtOnce();
    } else if (read) {
        // Only a read made on the database: the rows of a SELECT taken
        // again come at no cost.
        learning_.recordReadAlone(select, ms);
        readDone(select, ms);
    }
    return rows;
}

void PrintPlan::readDone(const QString& select, double ms)
{
    // The reads left as estimated from those made: each in proportion to
    // its cost. Extra attachments where they shorten the rest by more than
    // they cost; the asking thread reads too, so one core is left to it.
    readCost_ += estimatedCost(select);
    readMs_ += ms;
    const double msPerCost = readMs_ / readCost_;
    const QStringList queued = prefetch_->queued();
    double rest = 0, longest = 0;
    for (const QString& left : queued) {
        rest += estimatedCost(left) * msPerCost;
        longest = std::max(longest, estimatedCost(left) * msPerCost);
    }
    statistics_.estimatedReadsMs = readMs_ + rest;
    statistics_.attachMs = learning_.attachmentCost();
    if (refused_)
        return;
    const int workers =
        QueryPrefetch::WorkersThatPay(rest, longest, int(queued.size()), learning_.attachmentCost(), workerLimit_);
    if (workers > 0) {
        prefetch_->start(workers);
        started_ = true;
    }
}

void PrintPlan::checkReadingAtOnce()
{
    const QVector<QueryPrefetch::Read> reads = prefetch_->reads();
    learning_.recordReadsMadeAlone(reads);  // also after the release, when every read is made alone
    if (released_)
        return;
    const double speed = learning_.readingAtOnceSpeed(reads);
    if (speed <= 0)
        return;
    statistics_.atOnceSpeed = speed;
    if (!learning_.keepsReadingAtOnce(speed)) {
        prefetch_->release();
        released_ = true;
        statistics_.releasedAfter = statistics_.selects;
    }
}
