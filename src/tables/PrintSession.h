#pragma once
// One print of a statement: what its computations share from the period
// handed to them to their last row. The fast way reads ahead: its plan
// (PrintPlan) learns the print's SELECTs and has a few extra attachments
// fetch them, and the session hands each result to the computation query
// when the computation asks for it, in the computation's own order. A basic
// statement that the print composes several times with the same period
// values and option is computed once, and every temporary that needs it
// gets a copy. Nothing outlives the print but what it learns for the next
// (learning()). The plain way runs each SELECT on the one connection when
// asked.

#include <QVector>
#include <functional>
#include <map>
#include <memory>

#include "ComputationFrame.h"
#include "PrintPlan.h"

class PrintLearning;

enum class PrintStrategy {
    Fast,   // SELECTs fetched ahead on extra attachments, basic statements computed once
    Plain,  // one attachment, no reuse, every SELECT when the computation asks
};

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

    // What the program's prints learn for the next ones: one print learns
    // and the next decides by it, for as long as the program runs.
    static PrintLearning& learning();

    // While the SELECTs are being learnt no database is read and no file
    // is written.
    bool planning() const { return plan_ && plan_->walking(); }

    // The computation query's rows for `commandText`.
    void provide(DataSet& target, const QString& commandText, const QVariantList& params) override;

    // Composition: runs `entryPoint` on `table` for the period, or gives
    // `table` a copy of what an earlier run of the same basic statement for
    // the same period in this print made.
    void compose(EntryPoint entryPoint, const StatementPeriod& Periodo, DataSet& table);

private:
    void providePlain(DataSet& target, const QString& commandText, const QVariantList& params);
    PrintStrategy strategy_;
    QVector<EntryPoint> reusable_;
    DataProvider* previousProvider_ = nullptr;
    std::unique_ptr<PrintPlan> plan_;  // the fast way's
    std::map<BasicStatementKey, std::unique_ptr<DataSet>> computed_;
};
