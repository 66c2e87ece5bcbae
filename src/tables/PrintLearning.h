#pragma once
// What a fast print learns for the next ones, and the rule that uses it:
// what an extra attachment costs, what each SELECT takes read alone, and
// the reads whose reading at once did not pay. The program's prints share
// one (PrintSession::learning()) for as long as the program runs; a test
// resets it, so that it depends on no print run before it.

#include <QHash>
#include <QString>
#include <QVector>
#include <optional>

#include "firebird/QueryPrefetch.h"

class PrintLearning {
public:
    PrintLearning();  // nothing learnt yet

    // Forgets what prints learnt and the figures set below: as at the
    // program's start.
    void reset();

    // What an extra attachment is taken to cost, attach and detach, in
    // milliseconds.
    double attachmentCost() const { return attachCost_; }
    // A print's extra attachments took `ms` each, at most, to attach and
    // detach.
    void attachmentsMade(double ms);
    // `ms` from now on instead of what prints measure (tests: 0 makes them
    // free, so that a print of two reads or more on a small journal makes
    // them); negative: measured again.
    void setAttachmentCost(double ms);

    // `select` took `ms` read alone, with no other attachment reading.
    void recordReadAlone(const QString& select, double ms);
    // What `select` took when last read alone; none before that.
    std::optional<double> readAlone(const QString& select) const;

    // Reading at once is kept while it reads at least `speed` times as
    // much as one read alone in the same time, from now on (tests: a speed
    // no print reaches releases the extra attachments at the first measure
    // and keeps the next prints from them); 0 or negative: the program's
    // own threshold. A measure needs reads of `leastMeasuredReadsMs` in all
    // (negative: the program's own least). Forgets the verdicts of earlier
    // prints.
    void setReadingAtOnceThreshold(double speed, double leastMeasuredReadsMs = -1);

    // How much reading at once read, against one read alone in the same
    // time, measured on `reads` (the print's own and the extra attachments'
    // reads, each against its latest time alone); 0 until a read of the
    // print's own attachment and one of an extra attachment, each with a
    // time alone, were made while another attachment read, for long enough
    // to tell.
    double readingAtOnceSpeed(const QVector<QueryPrefetch::Read>& reads) const;
    // Whether reading at once at that speed is kept.
    bool keepsReadingAtOnce(double speed) const { return speed >= threshold_; }

    // Each of `reads` that ended with its rows while no other attachment
    // read is a time alone of its SELECT.
    void recordReadsMadeAlone(const QVector<QueryPrefetch::Read>& reads);

    // Before a print of the reads `readsKey`: true when it makes no extra
    // attachment, reading them at once having not paid in a recent print.
    bool refusesExtraAttachments(size_t readsKey);
    // After a print of the reads `readsKey` that read at once (`reads`),
    // having spent `takenMs` reading and waiting for them: what its reads
    // take alone over that time (0: unknown, or too short to tell). Where
    // it clearly did not pay, the next prints of the same reads make no
    // extra attachment.
    double judgePrint(size_t readsKey, const QVector<QueryPrefetch::Read>& reads, double takenMs);

private:
    double attachCost_;
    bool attachCostSet_;
    bool attachCostMeasured_;
    QHash<QString, double> readsAlone_;
    double threshold_;
    double leastMeasuredMs_;
    QHash<size_t, int> printsLeftWithoutExtras_;  // by the print's reads
};
