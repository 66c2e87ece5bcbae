#pragma once
// SELECTs run ahead of need on a few extra attachments to one database, so
// that reads which do not depend on each other overlap. A worker fetches a
// whole result as plain values; the thread that asks for it builds whatever
// it needs from them. Nothing but the workers' own connections is used off
// the asking thread.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "SqlConnection.h"

// The whole result of a SELECT.
struct FetchedRows {
    QVector<dbx::ColumnInfo> columns;
    QVector<dbx::Row> rows;
};

// Runs `sql` on `connection` and fetches every row; throws DatabaseError.
std::shared_ptr<const FetchedRows> FetchAll(SqlConnection& connection, const QString& sql);

// Fetched rows read again as a cursor (FillFromCursor takes it).
class FetchedCursor final : public dbx::ICursor {
public:
    explicit FetchedCursor(std::shared_ptr<const FetchedRows> rows) : rows_(std::move(rows)) {}
    int columnCount() const override { return static_cast<int>(rows_->columns.size()); }
    dbx::ColumnInfo column(int index) const override { return rows_->columns.at(index); }
    bool fetch(dbx::Row& row, dbx::DbxError& error) override;

private:
    std::shared_ptr<const FetchedRows> rows_;
    qsizetype next_ = 0;
};

class QueryPrefetch {
public:
    struct Job {
        QString sql;
        int need = 0;  // when the asking thread first needs it: a failure drops the jobs needed later
        int uses = 1;  // times the result is taken; it is released after the last
    };
    struct Statistics {
        int workers = 0;           // threads that attached
        int run = 0;               // jobs fetched, by workers or by the asking thread
        double slowestMs = 0;      // the longest single fetch
        QVector<double> workerMs;  // time each attached worker spent fetching
        double ownMs = 0;          // time the asking thread spent fetching
        double waitMs = 0;         // time the asking thread waited for a worker's fetch
        double attachMs = 0;       // the longest attach plus detach of a worker
    };
    // A read begun: by whom (-1 the asking thread, else the extra
    // attachment's number), when; `ended` is now for a read still running.
    struct Read {
        QString sql;
        int reader = -1;
        std::chrono::steady_clock::time_point began, ended;
        bool running = true;
        bool fetched = false;  // ended with its rows (not failed, not stopped)
    };

    // The extra attachments that pay for themselves, at most `limit`: the
    // number that shortens the reads most once each is charged `attachMs`
    // (its attach and detach), for reads estimated at `readsMs` one after
    // another of which the longest takes `longestMs`, split into `jobs`.
    // With W extra attachments the asking thread and they read at once, in
    // about max(readsMs / (W + 1), longestMs).
    static int WorkersThatPay(double readsMs, double longestMs, int jobs, double attachMs, int limit);

    // The most extra attachments worth reading at once from a database of
    // `databaseBytes` on a machine of `cores`: the larger the database, the
    // more the readers slow each other down in the engine, so the fewer
    // pay. One core is left to the asking thread.
    static int WorkerLimit(qint64 databaseBytes, int cores);

    // Starts `workers` threads; each attaches to the database of `like`
    // with its settings, in read-only transactions. A thread that cannot
    // attach ends, leaving its share to the others and to the asking thread.
    // `like` outlives the object.
    QueryPrefetch(const SqlConnection& like, int workers);
    // Made with none, starts `workers` threads as the constructor does, once
    // the asking thread has seen what its own reads take. Does nothing
    // when threads were started or after stop().
    void start(int workers);
    ~QueryPrefetch();  // stop()
    QueryPrefetch(const QueryPrefetch&) = delete;
    QueryPrefetch& operator=(const QueryPrefetch&) = delete;

    // Queues jobs; workers take them in the order given. A text already
    // queued is not queued again.
    void submit(const QVector<Job>& jobs);
    // No job is submitted after this: a worker that finds none left queued
    // detaches at once, while the asking thread goes on, instead of
    // waiting for stop().
    void endSubmissions();

    // The result of `sql`: taken when fetched, waited for while a worker
    // fetches it, fetched here on `own` while no worker has begun it. Null
    // when `sql` was not submitted or every use of it was taken. A failed
    // fetch throws its error here, to every taker. `readHere`, when given,
    // tells whether this call read it on `own` (not: a worker read it, or
    // an earlier take did).
    std::shared_ptr<const FetchedRows> take(const QString& sql, SqlConnection& own, bool* readHere = nullptr);

    // The texts of the jobs nobody has begun, in queue order.
    QStringList queued() const;

    // The reads made and being made so far, in the order they began.
    QVector<Read> reads() const;

    // The extra attachments take no more jobs: each finishes the read it is
    // making and detaches, and the asking thread reads the rest itself, one
    // read at a time (it begins none while an extra attachment still reads).
    void release();

    // Drops the queued jobs, stops the running ones, waits for the threads
    // and detaches their attachments. Idempotent.
    void stop();

    Statistics statistics() const;

private:
    enum class State { Queued, Running, Done, Failed, Dropped };
    struct Task {
        Job job;
        State state = State::Queued;
        std::shared_ptr<const FetchedRows> rows;
        std::exception_ptr error;
        int worker = -1;  // the worker fetching it
        int read = -1;    // its entry in reads_ while it runs
    };
    struct Worker {
        SqlConnection connection;
        std::thread thread;
        bool cancelled = false;  // its statement was stopped: it takes nothing more
    };

    void work(int index);
    // The lock is held on entry and on return of these.
    // A worker's next job: the first queued, passing over the one the
    // asking thread needs soonest unless no other is left.
    Task* nextQueued();
    bool workerReading() const;  // an extra attachment is reading (mutex_ held)
    // Answers the milliseconds the fetch took.
    double fetch(Task& task, SqlConnection& connection, std::unique_lock<std::mutex>& lock);
    void dropAfter(int need);
    void stopRunning(Task& task);

    const SqlConnection& like_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<Worker>> workers_;
    std::deque<Task> tasks_;  // in queue order; references stay valid
    QHash<QString, int> taskOf_;
    size_t nextQueued_ = 0;
    bool stopping_ = false;
    bool submissionsEnded_ = false;
    bool released_ = false;
    QVector<Read> reads_;
    Statistics statistics_;
};
