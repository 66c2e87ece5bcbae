#include "QueryPrefetch.h"

#include <algorithm>
#include <chrono>

#include "DatabaseError.h"

std::shared_ptr<const FetchedRows> FetchAll(SqlConnection& connection, const QString& sql)
{
    const std::unique_ptr<dbx::ICursor> cursor = connection.openCursor(sql);
    auto result = std::make_shared<FetchedRows>();
    for (int i = 0; i < cursor->columnCount(); ++i)
        result->columns << cursor->column(i);
    dbx::Row row;
    dbx::DbxError error;
    while (cursor->fetch(row, error))
        result->rows << row;
    if (error.failed)
        throw DatabaseError(error);
    return result;
}

bool FetchedCursor::fetch(dbx::Row& row, dbx::DbxError&)
{
    if (next_ >= rows_->rows.size())
        return false;
    row = rows_->rows.at(next_++);
    return true;
}

int QueryPrefetch::WorkersThatPay(double readsMs, double longestMs, int jobs, double attachMs, int limit)
{
    const auto gain = [&](int workers) {
        return readsMs - std::max(readsMs / (workers + 1), longestMs) - workers * attachMs;
    };
    int best = 0;
    for (int workers = 1; workers <= std::min(limit, jobs - 1); ++workers)
        if (gain(workers) > gain(best))
            best = workers;
    return best;
}

int QueryPrefetch::WorkerLimit(qint64 databaseBytes, int cores)
{
    // Measured on the embedded engine with 8 cores, the whole database in
    // its page cache and the reads of one print at a time: with 19 MB, four
    // extra attachments read fastest; with 50 MB, two did as well as four;
    // with 167 MB, one did better than two and two better than four (each
    // read then took up to three times as long beside the others). About
    // one extra reader per 100 MB of database, at least one, at most four:
    // with the asking thread, five reads at once already cover the longest
    // read of the largest print.
    constexpr qint64 kBytesPerWorker = 100LL * 1024 * 1024;
    constexpr int kMostWorkers = 4;
    if (databaseBytes <= 0 || cores < 2)
        return 0;
    const qint64 byDatabase = std::clamp<qint64>(kBytesPerWorker / databaseBytes, 1, kMostWorkers);
    return static_cast<int>(std::min<qint64>(byDatabase, cores - 1));
}

QueryPrefetch::QueryPrefetch(const SqlConnection& like, int workers) : like_(like)
{
    start(workers);
}

void QueryPrefetch::start(int workers)
{
    if (!workers_.empty() || stopping_)
        return;
    for (int i = 0; i < workers; ++i) {
        auto worker = std::make_unique<Worker>();
        worker->connection.copySettingsFrom(like_);
        worker->connection.setParam(QStringLiteral("IsolationLevel"), QStringLiteral("ReadCommitted"));
        worker->connection.setReadOnly(true);
        workers_.push_back(std::move(worker));
    }
    try {
        for (int i = 0; i < workers; ++i)
            workers_[i]->thread = std::thread([this, i] { work(i); });
    } catch (...) {
        stop();
        throw;
    }
}

QueryPrefetch::~QueryPrefetch()
{
    stop();
}

namespace {
double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

void QueryPrefetch::work(int index)
{
    Worker& worker = *workers_[index];
    auto start = std::chrono::steady_clock::now();
    try {
        worker.connection.open();
    } catch (...) {
        return;  // no attachment: the others and the asking thread do its share
    }
    const double attachMs = millisecondsSince(start);
    std::unique_lock<std::mutex> lock(mutex_);
    const auto slot = statistics_.workerMs.size();
    statistics_.workerMs << 0.0;
    ++statistics_.workers;
    for (;;) {
        Task* task = nullptr;
        changed_.wait(lock, [&] {
            return stopping_ || worker.cancelled || released_ || (task = nextQueued()) != nullptr || submissionsEnded_;
        });
        if (stopping_ || worker.cancelled || released_ || !task)
            break;
        task->worker = index;
        statistics_.workerMs[slot] += fetch(*task, worker.connection, lock);
    }
    lock.unlock();
    // Nothing can cancel it any more: its tasks are all over, or none is
    // left for it.
    start = std::chrono::steady_clock::now();
    worker.connection.close();
    const double detachMs = millisecondsSince(start);
    lock.lock();
    statistics_.attachMs = std::max(statistics_.attachMs, attachMs + detachMs);
}

QueryPrefetch::Task* QueryPrefetch::nextQueued()
{
    while (nextQueued_ < tasks_.size() && tasks_[nextQueued_].state != State::Queued)
        ++nextQueued_;
    // The job the asking thread needs soonest is left to it while another
    // is queued: a worker that took it the moment its last fetch ended
    // would leave the asking thread waiting for each of its reads in turn.
    Task* soonest = nullptr;
    for (size_t i = nextQueued_; i < tasks_.size(); ++i)
        if (tasks_[i].state == State::Queued && (!soonest || tasks_[i].job.need < soonest->job.need))
            soonest = &tasks_[i];
    for (size_t i = nextQueued_; i < tasks_.size(); ++i)
        if (tasks_[i].state == State::Queued && &tasks_[i] != soonest)
            return &tasks_[i];
    return soonest;
}

double QueryPrefetch::fetch(Task& task, SqlConnection& connection, std::unique_lock<std::mutex>& lock)
{
    task.state = State::Running;
    const auto start = std::chrono::steady_clock::now();
    task.read = static_cast<int>(reads_.size());
    reads_ << Read{task.job.sql, task.worker, start, start};
    lock.unlock();
    std::shared_ptr<const FetchedRows> rows;
    std::exception_ptr error;
    try {
        rows = FetchAll(connection, task.job.sql);
    } catch (...) {
        error = std::current_exception();
    }
    const auto end = std::chrono::steady_clock::now();
    const std::chrono::duration<double, std::milli> elapsed = end - start;
    lock.lock();
    reads_[task.read].ended = end;
    reads_[task.read].running = false;

    ++statistics_.run;
    statistics_.slowestMs = std::max(statistics_.slowestMs, elapsed.count());
    if (task.worker >= 0 && workers_[task.worker]->cancelled) {
        task.state = State::Dropped;  // stopped on purpose: not needed
    } else if (error) {
        task.state = State::Failed;
        task.error = error;
        dropAfter(task.job.need);  // the asking thread ends at this one
    } else {
        task.state = State::Done;
        task.rows = std::move(rows);
        reads_[task.read].fetched = true;
    }
    task.worker = -1;
    task.read = -1;
    changed_.notify_all();
    return elapsed.count();
}

void QueryPrefetch::stopRunning(Task& task)
{
    if (task.state == State::Queued) {
        task.state = State::Dropped;
    } else if (task.state == State::Running && task.worker >= 0) {
        Worker& worker = *workers_[task.worker];
        worker.cancelled = true;
        worker.connection.cancel();
    }
}

void QueryPrefetch::dropAfter(int need)
{
    for (Task& task : tasks_)
        if (task.job.need > need)
            stopRunning(task);
    changed_.notify_all();
}

void QueryPrefetch::submit(const QVector<Job>& jobs)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const Job& job : jobs) {
        if (stopping_ || taskOf_.contains(job.sql))
            continue;
        taskOf_.insert(job.sql, static_cast<int>(tasks_.size()));
        tasks_.emplace_back();
        tasks_.back().job = job;
    }
    changed_.notify_all();
}

void QueryPrefetch::endSubmissions()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    submissionsEnded_ = true;
    changed_.notify_all();
}

std::shared_ptr<const FetchedRows> QueryPrefetch::take(const QString& sql, SqlConnection& own, bool* readHere)
{
    if (readHere)
        *readHere = false;
    std::unique_lock<std::mutex> lock(mutex_);
    const auto found = taskOf_.constFind(sql);
    if (found == taskOf_.constEnd())
        return nullptr;
    Task& task = tasks_[*found];
    for (;;) {
        switch (task.state) {
        case State::Queued:
        case State::Dropped:
            // Released, reading at once does not pay: the asking thread
            // reads only once the extra attachments' last reads have ended.
            if (!released_ || !workerReading()) {
                statistics_.ownMs += fetch(task, own, lock);
                if (readHere)
                    *readHere = true;
                break;
            }
            [[fallthrough]];
        case State::Running: {
            const auto start = std::chrono::steady_clock::now();
            changed_.wait(lock);
            statistics_.waitMs += millisecondsSince(start);
            break;
        }
        case State::Failed: std::rethrow_exception(task.error);
        case State::Done: {
            if (task.job.uses <= 0)
                return nullptr;
            std::shared_ptr<const FetchedRows> rows = task.rows;
            if (--task.job.uses == 0)
                task.rows.reset();
            return rows;
        }
        }
    }
}

void QueryPrefetch::stop()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        for (Task& task : tasks_)
            stopRunning(task);
        changed_.notify_all();
    }
    for (auto& worker : workers_)
        if (worker->thread.joinable())
            worker->thread.join();
}

bool QueryPrefetch::workerReading() const
{
    return std::any_of(tasks_.begin(), tasks_.end(),
                       [](const Task& task) { return task.state == State::Running && task.worker >= 0; });
}

QStringList QueryPrefetch::queued() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    QStringList texts;
    for (const Task& task : tasks_)
        if (task.state == State::Queued)
            texts << task.job.sql;
    return texts;
}

QVector<QueryPrefetch::Read> QueryPrefetch::reads() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    QVector<Read> made = reads_;
    const auto now = std::chrono::steady_clock::now();
    for (Read& read : made)
        if (read.running)
            read.ended = now;
    return made;
}

void QueryPrefetch::release()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

QueryPrefetch::Statistics QueryPrefetch::statistics() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return statistics_;
}
