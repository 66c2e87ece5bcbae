#include "PrintPlan.h"

#include <QElapsedTimer>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <chrono>

#include "BaseDados.h"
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

// What an extra attachment costs, attach and detach: the least measured in
// the prints that made them (a busy moment of the machine does not keep
// later prints from them), before the first such print what one costs the
// embedded engine on an idle machine (a server takes longer: its first
// print measures it).
constexpr double kFirstAttachCostMs = 20;
double attachCost = kFirstAttachCostMs;
bool attachCostSet = false;
bool attachCostMeasured = false;

// What each SELECT took when read alone (the plain way, a fast print's own
// reads before extra attachments start or with none reading beside them):
// the latest measured in this process, since what a read costs follows the
// machine's load (the least, kept from an idle moment, understated reads
// made under load and released the extra attachments in every print on a
// busy machine). The estimate by cost that decides on extra attachments is
// no measure of a single read: taken from the print's first read, often a
// short one, it put statement 3's reads on a journal of 1 000 000 rows at
// 80-119 ms where they took 9-23 s.
QHash<QString, double> readsAlone;
constexpr int kMostReadsAlone = 2000;  // a long session's texts, each a few KB

// Whether reading at once pays is measured on the reads the print's own
// attachment and the extra ones make at the same time, each against what
// the same read took alone: a read counts once another attachment read
// beside it for at least half of its time, and its share of the work is
// the number of attachments reading (on the average over its time) times
// what it took alone over what it took now. A read still running counts
// once it has taken longer than alone, with its time so far (its speed can
// only fall). The mean over such reads, weighted by their time, is the
// speed of reading at once against one read alone: with two attachments
// each slowed to half, 1. Below 1 the reads made one at a time would have
// gone faster: the extra attachments are released and the print reads the
// rest itself, one read at a time. Measured with the embedded engine on
// 8 cores, the machine idle, the last of three prints of each statement:
// 1.37-2.13 on a journal of 100 000 rows, 1.06-2.24 on 300 000 and
// 0.99-1.90 on 1 000 000, where statements 5 and 5.1 released theirs (at
// 1.00 and 0.99, near their last reads). A threshold of 1.2, tried first,
// released statement 3's on 1 000 000 rows after its third read, at 1.10,
// where kept to the end it took a third less time than the plain way.
// Reads with no time alone yet do not count; with none, the extra
// attachments stay. Reads measured for less than kLeastMeasuredMs in all
// say nothing yet: on 100 000 rows statement 9's first four reads, of
// 15-18 ms each, measured 0.77 and released the extra attachments, where
// prints kept to the end measured 1.33 and took a quarter less time.
//
// The same speed over the whole print, the time the same reads take alone
// over the time the print spent reading and waiting for reads, says
// whether reading at once paid: statement 5.1 on 1 000 000 rows measured
// about 1.1 mid-print, yet its one read on the extra attachment lasted the
// whole print, slowed three times, and the print waited 3.4-5.0 s for it
// (0.85-0.86 over the print; 0.86-0.90 of the plain way's speed). No
// measure can act inside such a read, so a print whose reading at once
// clearly did not pay (below kDidNotPay of the threshold) keeps the next
// prints of the same reads from extra attachments; every
// kPrintsWithoutExtras such prints, one reads at once again, as what pays
// changes with the machine's load. The margin: a print without extra
// attachments reads as the plain way does, no faster, and how much a
// print's reads take alone is known only from other prints (on 300 000
// rows, statements 3 and 5.1, judged below 1 in an earlier print, then
// went 6-10 % slower without extra attachments than the plain way).
constexpr double kAtOnceReaders = 1.5;  // attachments reading, on the average, for a read to count
constexpr double kAloneReaders = 1.05;  // at most, for a read to count as made alone
constexpr double kAtOncePays = 1.0;
constexpr double kLeastMeasuredMs = 200;
double leastMeasuredMs = kLeastMeasuredMs;
double atOnceThreshold = kAtOncePays;
constexpr double kDidNotPay = 0.9;
constexpr int kPrintsWithoutExtras = 3;
QHash<size_t, int> printsLeftWithoutExtras;  // by the print's reads (readsKey_)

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

void SetExtraAttachmentCost(double ms)
{
    attachCostSet = ms >= 0;
    attachCostMeasured = false;
    attachCost = attachCostSet ? ms : kFirstAttachCostMs;
}

void RecordReadAlone(const QString& select, double ms)
{
    if (readsAlone.size() >= kMostReadsAlone)
        readsAlone.clear();
    readsAlone.insert(select, ms);
}

void SetReadingAtOnceThreshold(double speed, double leastMeasuredReadsMs)
{
    atOnceThreshold = speed > 0 ? speed : kAtOncePays;
    leastMeasuredMs = leastMeasuredReadsMs >= 0 ? leastMeasuredReadsMs : kLeastMeasuredMs;
    printsLeftWithoutExtras.clear();
}

PrintPlan::PrintPlan(PrintStatistics& statistics) : statistics_(statistics) {}

PrintPlan::~PrintPlan()
{
    if (!prefetch_)
        return;
    QElapsedTimer timer;
    timer.start();
    prefetch_->stop();
    statistics_.endMs = timer.nsecsElapsed() / 1.0e6;
    if (started_)
        judgeReadingAtOnce();
    const QueryPrefetch::Statistics fetched = prefetch_->statistics();
    statistics_.workers = fetched.workers;
    statistics_.run += fetched.run;
    statistics_.slowestSelectMs = std::max(statistics_.slowestSelectMs, fetched.slowestMs);
    statistics_.ownReadsMs += fetched.ownMs;
    statistics_.workerReadsMs = fetched.workerMs;
    statistics_.waitMs = fetched.waitMs;
    if (fetched.workers > 0 && !attachCostSet) {
        attachCost = attachCostMeasured ? std::min(attachCost, fetched.attachMs) : fetched.attachMs;
        attachCostMeasured = true;
    }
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
    if (const auto refused = printsLeftWithoutExtras.find(readsKey_); refused != printsLeftWithoutExtras.end()) {
        refused_ = true;  // the reads are still timed, alone
        statistics_.atOnceRefused = true;
        if (--*refused == 0)
            printsLeftWithoutExtras.erase(refused);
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
    std::shared_ptr<const FetchedRows> rows = prefetch_->take(select, own);
    const double ms = timer.nsecsElapsed() / 1.0e6;
    takenMs_ += ms;
    if (rows && !started_) {
        RecordReadAlone(select, ms);
        readDone(select, ms);
    } else if (started_)
        checkReadingAtOnce();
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
    statistics_.attachMs = attachCost;
    if (refused_)
        return;
    const int workers = QueryPrefetch::WorkersThatPay(rest, longest, int(queued.size()), attachCost, workerLimit_);
    if (workers > 0) {
        prefetch_->start(workers);
        started_ = true;
    }
}

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

double tookMs(const QueryPrefetch::Read& read)
{
    return Milliseconds(read.ended - read.began).count();
}

// The attachments reading, on the average, while `read` was made: 1 when
// no other attachment read beside it.
double readersDuring(const QueryPrefetch::Read& read, const QVector<QueryPrefetch::Read>& reads)
{
    double beside = 0;  // the other attachments' reading during it
    for (const QueryPrefetch::Read& other : reads)
        if (other.reader != read.reader)
            beside += std::max(
                0.0, Milliseconds(std::min(read.ended, other.ended) - std::max(read.began, other.began)).count());
    return 1 + beside / tookMs(read);
}

// Each read that ended with its rows while no other attachment read is a
// time alone of its SELECT.
void recordReadsMadeAlone(const QVector<QueryPrefetch::Read>& reads)
{
    for (const QueryPrefetch::Read& read : reads)
        if (read.fetched && tookMs(read) > 0 && readersDuring(read, reads) <= kAloneReaders)
            RecordReadAlone(read.sql, tookMs(read));
}

}  // namespace

double ReadingAtOnceSpeed(const QVector<QueryPrefetch::Read>& reads)
{
    bool own = false, extra = false;
    double work = 0, spent = 0;
    for (const QueryPrefetch::Read& read : reads) {
        const double took = tookMs(read);
        if ((!read.running && !read.fetched) || took <= 0)
            continue;  // failed or stopped
        const double readers = readersDuring(read, reads);
        const auto alone = readsAlone.constFind(read.sql);
        if (readers < kAtOnceReaders || alone == readsAlone.constEnd() || (read.running && took <= *alone))
            continue;
        (read.reader < 0 ? own : extra) = true;
        work += readers * *alone;
        spent += took;
    }
    if (!own || !extra || spent < leastMeasuredMs)
        return 0;  // not yet a read of each made at the same time, or too short to tell
    return work / spent;
}

void PrintPlan::checkReadingAtOnce()
{
    const QVector<QueryPrefetch::Read> reads = prefetch_->reads();
    recordReadsMadeAlone(reads);  // also after the release, when every read is made alone
    if (released_)
        return;
    const double speed = ReadingAtOnceSpeed(reads);
    if (speed <= 0)
        return;
    statistics_.atOnceSpeed = speed;
    if (speed < atOnceThreshold) {
        prefetch_->release();
        released_ = true;
        statistics_.releasedAfter = statistics_.selects;
    }
}

void PrintPlan::judgeReadingAtOnce()
{
    // What the print's reads take alone, against the time the print spent
    // reading them and waiting for them; unknown while one has no time alone.
    const QVector<QueryPrefetch::Read> reads = prefetch_->reads();
    recordReadsMadeAlone(reads);
    double alone = 0;
    for (const QueryPrefetch::Read& read : reads) {
        const auto found = readsAlone.constFind(read.sql);
        if (!read.fetched || found == readsAlone.constEnd())
            return;
        alone += *found;
    }
    if (takenMs_ < leastMeasuredMs || alone <= 0)
        return;
    statistics_.atOncePaid = alone / takenMs_;
    if (statistics_.atOncePaid < kDidNotPay * atOnceThreshold)
        printsLeftWithoutExtras[readsKey_] = kPrintsWithoutExtras;
}
