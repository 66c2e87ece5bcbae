/*
 * Serves the computation query's SELECTs for one print at a time. The constructor puts the session
 * in place of cdsClasse's provider, and the destructor puts the earlier provider back. With the
 * fast strategy, a plan first walks the print: during that walk, provide only notes each
 * parameterless command and answers with an empty result. After the walk, provide uses the plan's
 * fetched rows when there are any, and otherwise asks the earlier provider. compose keeps one copy
 * per basic statement and period key.
 */
#include "PrintSession.h"

#include <QElapsedTimer>
#include <algorithm>

#include "BaseDados.h"
#include "PrintLearning.h"
#include "PrintStatistics.h"

namespace {

// The one running session; while this is set, a second constructor throws.
PrintSession* installed = nullptr;
// Lives at file scope, outliving each session, so LastPrintStatistics still answers after the
// print; each constructor resets it.
PrintStatistics statistics;

// `to` as `from` stands: fields, rows, order, filter, state.
void copyTable(const DataSet& from, DataSet& to)
{
    to.copyFrom(from);
    to.setIndexFieldNames(from.indexFieldNames());
    to.setFilter(from.filter());
    to.setFiltered(from.filtered());
    // The dataset is opened or closed last, after its order and filter are in place.
    if (from.active())
        to.open();
    else
        to.close();
}

}  // namespace

PrintStatistics LastPrintStatistics()
{
    return statistics;
}

PrintSession::PrintSession(PrintStrategy strategy, const QVector<EntryPoint>& reusable,
                           const QVector<double*>& unitValues, const std::function<void()>& walk)
    : strategy_(strategy), reusable_(reusable)
{
    if (installed)
        throw ComputationError(QStringLiteral("A print is already running"));
    statistics = PrintStatistics();
    // The session must answer before the plan walks, because the walk's SELECTs come through
    // provide.
    previousProvider_ = dm->cdsClasse.provider();
    dm->cdsClasse.setProvider(this);
    installed = this;
    if (strategy_ == PrintStrategy::Plain)
        return;
    try {
        plan_ = std::make_unique<PrintPlan>(statistics, learning());
        plan_->make(unitValues, walk);
    } catch (...) {
        // A failure while planning undoes the install, so a later print can still start.
        plan_.reset();
        dm->cdsClasse.setProvider(previousProvider_);
        installed = nullptr;
        throw;
    }
}

PrintSession::~PrintSession()
{
    plan_.reset();  // the extra attachments stop and detach
    dm->cdsClasse.setProvider(previousProvider_);
    installed = nullptr;
}

PrintSession* PrintSession::current()
{
    return installed;
}

PrintLearning& PrintSession::learning()
{
    static PrintLearning learnt;
    return learnt;
}

void PrintSession::provide(DataSet& target, const QString& commandText, const QVariantList& params)
{
    if (planning()) {
        if (params.isEmpty())  // only a SELECT without parameters is read ahead
            plan_->asked(commandText);
        target.clearFields();  // a result without rows
        return;
    }
    // Counted only outside the walk, so selects holds what the real computation asked for.
    ++statistics.selects;
    if (plan_ && params.isEmpty()) {
        // When take answers null, the command falls through to the plain read below.
        if (std::shared_ptr<const FetchedRows> rows = plan_->take(commandText, dm->Conexao)) {
            QElapsedTimer timer;
            timer.start();
            FetchedCursor cursor(std::move(rows));
            FillFromCursor(target, cursor);
            statistics.fillMs += timer.nsecsElapsed() / 1.0e6;
            return;
        }
    }
    providePlain(target, commandText, params);
}

void PrintSession::providePlain(DataSet& target, const QString& commandText, const QVariantList& params)
{
    QElapsedTimer timer;
    timer.start();
    previousProvider_->provide(target, commandText, params);
    ++statistics.run;
    const double ms = timer.nsecsElapsed() / 1.0e6;
    // Only the plain strategy runs without a plan, so only its parameterless reads are recorded as
    // reads alone for later prints to decide by.
    if (params.isEmpty() && !plan_)
        learning().recordReadAlone(commandText, ms);  // the plain way reads alone
    statistics.ownReadsMs += ms;
    statistics.slowestSelectMs = std::max(statistics.slowestSelectMs, ms);
}

void PrintSession::compose(EntryPoint entryPoint, const StatementPeriod& Periodo, DataSet& table)
{
    // Only the fast strategy reuses. The plain strategy, or an entry point not in reusable_, gives
    // -1 and a direct run.
    const int unit = strategy_ == PrintStrategy::Fast ? int(reusable_.indexOf(entryPoint)) : -1;
    if (unit < 0) {
        entryPoint(table, Periodo);
        return;
    }
    // Two compositions share rows only when the unit, year, both dates, divisor and statement 2
    // option all match.
    const BasicStatementKey key{
        unit, Periodo.Exercicio, Periodo.DataIni, Periodo.DataFim, Periodo.Divisor, Periodo.ParamQuadro2};
    if (planning()) {
        plan_->composing(key, [&] { entryPoint(table, Periodo); });
        return;
    }
    if (const auto found = computed_.find(key); found != computed_.end()) {
        copyTable(*found->second, table);
        ++statistics.reused;
        return;
    }
    entryPoint(table, Periodo);
    // The first run's table is kept as a separate copy, so later changes to table do not reach the
    // stored rows.
    auto kept = std::make_unique<DataSet>();
    copyTable(table, *kept);
    computed_.emplace(key, std::move(kept));
}
