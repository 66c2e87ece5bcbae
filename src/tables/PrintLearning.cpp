#include "PrintLearning.h"

#include <algorithm>
#include <chrono>

namespace {

// The rule. Reading at once is measured on the reads the print's own
// attachment and the extra ones make at the same time, each against the
// latest time its SELECT took read alone (a read's cost follows the load).
// A read counts while other attachments read beside it for half its time or
// more, worth its time alone times the attachments reading on the average;
// one still running counts once past its time alone. That work over the
// time the counted reads took is the speed of reading at once: two
// attachments each slowed to half make 1. Below 1 the extra attachments are
// released and the print reads the rest itself, one read at a time.
// Measured (embedded engine, 8 cores, idle): 1.37-2.13 on a journal of
// 100 000 rows, 1.06-2.24 on 300 000, 0.99-1.90 on 1 000 000. Less than
// 200 ms of reads tell nothing: statement 9's first four on 100 000 rows,
// 15-18 ms each, measure 0.77, where its prints kept to the end measure
// 1.33 and take a quarter less time.
constexpr double kAtOnceReaders = 1.5;  // attachments reading, on the average, for a read to count
constexpr double kAloneReaders = 1.05;  // at most, for a read to count as made alone
constexpr double kAtOncePays = 1.0;
constexpr double kLeastMeasuredMs = 200;

// Over the whole print, its reads' time alone over the time it spent
// reading and waiting for them says whether reading at once paid, where a
// read that lasts the whole print escapes every measure (statement 5.1 on
// 1 000 000 rows: about 1.1 mid-print, 0.85-0.86 over the print). Below 0.9
// of the threshold, the next three prints of the same reads make no extra
// attachment; then one tries again, as what pays changes with the load. The
// margin: without extra attachments a print is no faster than the plain
// way, and its reads' time alone comes from other prints (statements 3 and
// 5.1 on 300 000 rows, judged just below 1, then went 6-10 % slower than
// the plain way).
constexpr double kDidNotPay = 0.9;
constexpr int kPrintsWithoutExtras = 3;

// An extra attachment costs, attach and detach, the least measured in the
// prints that made them (a busy moment does not keep later prints from
// them); before the first, what one costs the embedded engine on an idle
// machine (a server's first print measures its own).
constexpr double kFirstAttachCostMs = 20;

constexpr int kMostReadsAlone = 2000;  // a long session's SELECTs, each a few KB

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

}  // namespace

PrintLearning::PrintLearning()
{
    reset();
}

void PrintLearning::reset()
{
    attachCost_ = kFirstAttachCostMs;
    attachCostSet_ = false;
    attachCostMeasured_ = false;
    readsAlone_.clear();
    threshold_ = kAtOncePays;
    leastMeasuredMs_ = kLeastMeasuredMs;
    printsLeftWithoutExtras_.clear();
}

void PrintLearning::attachmentsMade(double ms)
{
    if (attachCostSet_)
        return;
    attachCost_ = attachCostMeasured_ ? std::min(attachCost_, ms) : ms;
    attachCostMeasured_ = true;
}

void PrintLearning::setAttachmentCost(double ms)
{
    attachCostSet_ = ms >= 0;
    attachCostMeasured_ = false;
    attachCost_ = attachCostSet_ ? ms : kFirstAttachCostMs;
}

void PrintLearning::recordReadAlone(const QString& select, double ms)
{
    if (readsAlone_.size() >= kMostReadsAlone)
        readsAlone_.clear();
    readsAlone_.insert(select, ms);
}

std::optional<double> PrintLearning::readAlone(const QString& select) const
{
    const auto found = readsAlone_.constFind(select);
    if (found == readsAlone_.constEnd())
        return std::nullopt;
    return *found;
}

void PrintLearning::setReadingAtOnceThreshold(double speed, double leastMeasuredReadsMs)
{
    threshold_ = speed > 0 ? speed : kAtOncePays;
    leastMeasuredMs_ = leastMeasuredReadsMs >= 0 ? leastMeasuredReadsMs : kLeastMeasuredMs;
    printsLeftWithoutExtras_.clear();
}

double PrintLearning::readingAtOnceSpeed(const QVector<QueryPrefetch::Read>& reads) const
{
    bool own = false, extra = false;
    double work = 0, spent = 0;
    for (const QueryPrefetch::Read& read : reads) {
        const double took = tookMs(read);
        if ((!read.running && !read.fetched) || took <= 0)
            continue;  // failed or stopped
        const double readers = readersDuring(read, reads);
        const auto alone = readsAlone_.constFind(read.sql);
        if (readers < kAtOnceReaders || alone == readsAlone_.constEnd() || (read.running && took <= *alone))
            continue;
        (read.reader < 0 ? own : extra) = true;
        work += readers * *alone;
        spent += took;
    }
    if (!own || !extra || spent < leastMeasuredMs_)
        return 0;  // not yet a read of each made at the same time, or too short to tell
    return work / spent;
}

void PrintLearning::recordReadsMadeAlone(const QVector<QueryPrefetch::Read>& reads)
{
    for (const QueryPrefetch::Read& read : reads)
        if (read.fetched && tookMs(read) > 0 && readersDuring(read, reads) <= kAloneReaders)
            recordReadAlone(read.sql, tookMs(read));
}

bool PrintLearning::refusesExtraAttachments(size_t readsKey)
{
    const auto refused = printsLeftWithoutExtras_.find(readsKey);
    if (refused == printsLeftWithoutExtras_.end())
        return false;
    if (--*refused == 0)
        printsLeftWithoutExtras_.erase(refused);
    return true;
}

double PrintLearning::judgePrint(size_t readsKey, const QVector<QueryPrefetch::Read>& reads, double takenMs)
{
    recordReadsMadeAlone(reads);
    double alone = 0;
    for (const QueryPrefetch::Read& read : reads) {
        const auto found = readsAlone_.constFind(read.sql);
        if (!read.fetched || found == readsAlone_.constEnd())
            return 0;  // unknown while a read has no time alone
        alone += *found;
    }
    if (takenMs < leastMeasuredMs_ || alone <= 0)
        return 0;
    const double paid = alone / takenMs;
    if (paid < kDidNotPay * threshold_)
        printsLeftWithoutExtras_[readsKey] = kPrintsWithoutExtras;
    return paid;
}
