#include "PrintSession.h"

#include <QElapsedTimer>
#include <QHash>
#include <QThread>
#include <algorithm>

#include "BaseDados.h"

namespace {

PrintSession* installed = nullptr;
PrintStatistics statistics;

// Extra attachments of one print at most, whatever the cores.
constexpr int kMaxWorkers = 7;

// A rough cost of a SELECT: its joins. The costliest go first, so that the
// longest reads start early and the print waits least for them.
int estimatedCost(const QString& select)
{
    return static_cast<int>(select.count(QStringLiteral(" JOIN ")));
}

// `to` as `from` stands: fields, rows, order, filter, state.
void copyTable(const DataSet& from, DataSet& to)
{
    to.copyFrom(from);
    to.setIndexFieldNames(from.indexFieldNames());
    to.setFilter(from.filter());
    to.setFiltered(from.filtered());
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

PrintSession::PrintSession(PrintStrategy strategy, const QVector<PeriodGlobals>& reusable, const UnitState& units,
                           const std::function<void()>& walk)
    : strategy_(strategy), reusable_(reusable)
{
    if (installed)
        throw ComputationError(QStringLiteral("A print is already running"));
    statistics = PrintStatistics();
    previousProvider_ = dm->cdsClasse.provider();
    dm->cdsClasse.setProvider(this);
    installed = this;
    if (strategy_ == PrintStrategy::Plain)
        return;
    try {
        plan(units, walk);
    } catch (...) {
        dm->cdsClasse.setProvider(previousProvider_);
        installed = nullptr;
        throw;
    }
}

PrintSession::~PrintSession()
{
    if (prefetch_) {
        prefetch_->stop();
        const QueryPrefetch::Statistics fetched = prefetch_->statistics();
        statistics.workers = fetched.workers;
        statistics.run += fetched.run;
        statistics.slowestSelectMs = std::max(statistics.slowestSelectMs, fetched.slowestMs);
    }
    dm->cdsClasse.setProvider(previousProvider_);
    installed = nullptr;
}

PrintSession* PrintSession::current()
{
    return installed;
}

void PrintSession::plan(const UnitState& units, const std::function<void()>& walk)
{
    // The walk writes the units' values as the print does; put back, they
    // end as the print leaves them even where it fails half-way.
    struct Period {
        QString Exercicio, DataIni, DataFim;
        qint32 Divisor;
    };
    QVector<Period> periods;
    for (const PeriodGlobals& unit : units.periods)
        periods << Period{unit.Exercicio, unit.DataIni, unit.DataFim, unit.Divisor};
    QVector<double> values;
    for (const double* value : units.values)
        values << *value;
    learn(walk);
    for (int i = 0; i < periods.size(); ++i) {
        units.periods[i].Exercicio = periods[i].Exercicio;
        units.periods[i].DataIni = periods[i].DataIni;
        units.periods[i].DataFim = periods[i].DataFim;
        units.periods[i].Divisor = periods[i].Divisor;
    }
    for (int i = 0; i < values.size(); ++i)
        *units.values[i] = values[i];
    fetchAhead();
}

void PrintSession::fetchAhead()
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

    // The asking thread reads too, so one core is left to it.
    const int workers = std::clamp(std::min(QThread::idealThreadCount() - 1, int(jobs.size()) - 1), 0, kMaxWorkers);
    prefetch_ = std::make_unique<QueryPrefetch>(dm->Conexao, workers);
    prefetch_->submit(jobs);
}

void PrintSession::learn(const std::function<void()>& walk)
{
    // The walk without the database: every SELECT is learnt, none is read,
    // no file is written; it stops where the computation would fail, which
    // the print then reaches by itself.
    planning_ = true;
    try {
        walk();
    } catch (...) {
    }
    planning_ = false;
    planned_.clear();
}

void PrintSession::provide(DataSet& target, const QString& commandText, const QVariantList& params)
{
    if (planning_) {
        if (!repeating_ && params.isEmpty())
            learnt_ << commandText;
        target.clearFields();  // a result without rows
        return;
    }
    ++statistics.selects;
    if (prefetch_ && params.isEmpty()) {
        if (std::shared_ptr<const FetchedRows> rows = prefetch_->take(commandText, dm->Conexao)) {
            FetchedCursor cursor(std::move(rows));
            FillFromCursor(target, cursor);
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
    statistics.slowestSelectMs = std::max(statistics.slowestSelectMs, timer.nsecsElapsed() / 1.0e6);
}

int PrintSession::reusableUnit(const PeriodGlobals& called) const
{
    for (int i = 0; i < reusable_.size(); ++i)
        if (&reusable_[i].Exercicio == &called.Exercicio)
            return i;
    return -1;
}

void PrintSession::compose(const PeriodGlobals& called, const std::function<void(DataSet&)>& entryPoint,
                           DataSet& table)
{
    const int unit = strategy_ == PrintStrategy::Fast ? reusableUnit(called) : -1;
    if (unit < 0) {
        entryPoint(table);
        return;
    }
    const Key key{unit, called.Exercicio, called.DataIni, called.DataFim, called.Divisor, ParamQuadro2};
    if (planning_) {
        // Its SELECTs are learnt once, as it is computed once; a repeat
        // still lays out its (empty) table for the composing computation.
        const bool repeat = !planned_.insert(key).second;
        const bool outer = repeating_;
        repeating_ = outer || repeat;
        try {
            entryPoint(table);
        } catch (...) {
            repeating_ = outer;
            throw;
        }
        repeating_ = outer;
        return;
    }
    if (const auto found = computed_.find(key); found != computed_.end()) {
        copyTable(*found->second, table);
        ++statistics.reused;
        return;
    }
    entryPoint(table);
    auto kept = std::make_unique<DataSet>();
    copyTable(table, *kept);
    computed_.emplace(key, std::move(kept));
}
