#pragma once
// The demo's AUDESP journal: a year of entries planned from the catalog's
// yearly figures and spread over the months, so that every statement finds
// the accounts, revenue codes, source groups, tie codes and budget lines it
// reads, and any period of the year has its amounts.

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace demo {

// One row of CONDIA_TCE. Empty texts and zero keys are written as Null.
struct JournalRow {
    QString balco;
    QDate date;
    int ie = 0;
    int ug = 1;
    QString conta;
    QString codre;
    QString fongrupo;
    QString vingrupo;
    QString vincodigo;
    QString funcao;
    QString subfuncao;
    QString catec;
    int ficha = 0;
    int pkemp = 0;
    qint64 debit = 0;   // cents
    qint64 credit = 0;  // cents
};

// A budget allocation (DESDIS) and a commitment (DESPES), the second and
// third source of an expense entry's classification.
struct Allocation {
    int ficha;
    QString subfuncao;
    QString catec;
};
struct Commitment {
    int pkemp;
    QString catec;
    QString cfproAnt;  // "12.SSS.PPPP.AAAA.EEEE"
};

class JournalPlan {
public:
    // Plans `rows` rows for the fiscal year; throws std::runtime_error when
    // they are fewer than the plan needs to reach every statement in every
    // month (MinimumRows).
    JournalPlan(int year, qint64 rows, quint32 seed);
    ~JournalPlan();

    static qint64 MinimumRows();

    const QList<Allocation>& allocations() const { return allocations_; }
    const QList<Commitment>& commitments() const { return commitments_; }

    // Hands every row to `write`, in date order (opening entries first).
    void generate(const std::function<void(const JournalRow&)>& write);

private:
    struct Stream;
    void plan();
    // The fewest rows the plan takes: one a leg of an opening stream, twelve
    // a leg (one a month) of every other stream.
    qint64 neededRows() const;
    void allocateRows(qint64 rows);
    void emitStream(Stream& stream, int month, QList<JournalRow>& out);

    int year_;
    std::mt19937 random_;
    std::vector<std::unique_ptr<Stream>> streams_;
    QList<Allocation> allocations_;
    QList<Commitment> commitments_;
};

}  // namespace demo
