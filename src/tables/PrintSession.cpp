#include "PrintSession.h"

#include <QElapsedTimer>
#include <QHash>
#include <QThread>
#include <algorithm>

#include "BaseDados.h"

namespace {

PrintSession* installed = nullptr;
PrintStatistics statistics;

// Extra attachments of one print at most, whatever the cores: with the
// asking thread, five reads at once already cover the longest read of the
// largest print; more would only crowd the engine's page cache.
constexpr int kMaxWorkers = 4;

// A rough cost of a SELECT: its joins. The costliest go first, so that the
// longest reads start early and the print waits least for them.
int estimatedCost(const QString& select)
{
    return static_cast<int>(select.count(QStringLiteral(" JOIN ")));
}

// Reads at once pay only while the engine's page cache holds a good part
// of the database (measured: from a quarter up); below that they evict each
// other's pages and take longer together than one after the other.
bool readsOverlapWell()
{
    try {
        const std::shared_ptr<const FetchedRows> cache =
            FetchAll(dm->Conexao, QStringLiteral("SELECT MON$PAGE_BUFFERS, MON$PAGES FROM MON$DATABASE"));
        if (cache->rows.isEmpty())
            return false;
        const dbx::Row& row = cache->rows.constFirst();
        return row.at(0).toLongLong() * 4 >= row.at(1).toLongLong();
    } catch (const std::exception&) {
        return false;  // not told: one read at a time
    }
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
    previousProvider_ = dm->cdsClasse.provider();
    dm->cdsClasse.setProvider(this);
    installed = this;
    if (strategy_ == PrintStrategy::Plain)
        return;
    try {
        plan(unitValues, walk);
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

void PrintSession::plan(const QVector<double*>& unitValues, const std::function<void()>& walk)
{
    // The walk writes the units' totals as the print does; put back, they
    // end as the print leaves them even where it fails half-way.
    const SavedValues saved(unitValues);
    learn(walk);
    saved.restore();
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
    const int workers = readsOverlapWell() ? std::clamp(std::min(QThread::idealThreadCount() - 1,
                                                                 int(jobs.size()) - 1),
                                                        0, kMaxWorkers)
                                           : 0;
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

void PrintSession::compose(EntryPoint entryPoint, const StatementPeriod& Periodo, DataSet& table)
{
    const int unit = strategy_ == PrintStrategy::Fast ? int(reusable_.indexOf(entryPoint)) : -1;
    if (unit < 0) {
        entryPoint(table, Periodo);
        return;
    }
    const Key key{unit, Periodo.Exercicio, Periodo.DataIni, Periodo.DataFim, Periodo.Divisor, Periodo.ParamQuadro2};
    if (planning_) {
        // Its SELECTs are learnt once, as it is computed once; a repeat
        // still lays out its (empty) table for the composing computation.
        // A basic statement composes no other.
        repeating_ = !planned_.insert(key).second;
        try {
            entryPoint(table, Periodo);
        } catch (...) {
            repeating_ = false;
            throw;
        }
        repeating_ = false;
        return;
    }
    if (const auto found = computed_.find(key); found != computed_.end()) {
        copyTable(*found->second, table);
        ++statistics.reused;
        return;
    }
    entryPoint(table, Periodo);
    auto kept = std::make_unique<DataSet>();
    copyTable(table, *kept);
    computed_.emplace(key, std::move(kept));
}
