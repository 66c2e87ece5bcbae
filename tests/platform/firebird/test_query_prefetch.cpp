// SELECTs fetched ahead on worker attachments: the asking thread gets the
// rows it would have read itself, in any order it asks, errors included;
// stopping ends running reads and leaves no attachment behind.

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include "firebird/DatabaseError.h"
#include "firebird/QueryPrefetch.h"
#include "firebird/SqlQuery.h"
#include "fixtures/FixtureDatabase.h"

namespace {

// Never ends by itself in the time of a test.
const QString kEndless =
    QStringLiteral("select count(*) from rdb$types a, rdb$types b, rdb$types c, rdb$types d, rdb$types e");

class QueryPrefetchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ConfigureFixtureConnection(db, dir.path() + QStringLiteral("/prefetch.fdb"));
        db.createDatabase();
        db.execute(QStringLiteral("create table N (I integer, S varchar(10))"));
        for (int i = 1; i <= 5; ++i)
            db.execute(QStringLiteral("insert into N values (%1, 'n%1')").arg(i));
    }

    // A table's rows as "I|S" texts.
    static QStringList texts(DataSet& table)
    {
        QStringList out;
        for (table.first(); !table.eof(); table.next()) {
            QStringList cells;
            for (int i = 0; i < table.fieldCount(); ++i)
                cells << table.field(i).asString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // A fetched result, read the way a query reads it.
    static QStringList texts(std::shared_ptr<const FetchedRows> rows)
    {
        EXPECT_TRUE(rows);
        if (!rows)
            return {};
        FetchedCursor cursor(std::move(rows));
        DataSet table;
        FillFromCursor(table, cursor);
        table.open();
        return texts(table);
    }

    QStringList direct(const QString& sql)
    {
        SqlQuery query(&db);
        query.setSql(sql);
        query.open();
        return texts(query);
    }

    int attachments()
    {
        return direct(QStringLiteral("select count(*) from mon$attachments where mon$system_flag = 0"))
            .constFirst()
            .toInt();
    }

    // The attachments once they number `count`, or after 20 s.
    int waitFor(int count)
    {
        QElapsedTimer timer;
        timer.start();
        while (attachments() != count && timer.elapsed() < 20000)
            QThread::msleep(20);
        return attachments();
    }

    QTemporaryDir dir;
    SqlConnection db;
};

TEST_F(QueryPrefetchTest, EachTakerGetsTheRowsOfItsSelectWhateverRanIt)
{
    const QString a = QStringLiteral("select I, S from N where I <= 3 order by I desc");
    const QString b = QStringLiteral("select S from N where I = 5");
    const QString none = QStringLiteral("select I from N where I > 100");
    for (int workers : {0, 1, 3}) {
        QueryPrefetch prefetch(db, workers);
        prefetch.submit({{a, 0, 2}, {b, 1, 1}, {none, 2, 1}, {a, 3, 1}});  // a text queued twice counts once
        EXPECT_EQ(texts(prefetch.take(b, db)), direct(b)) << workers;
        bool readHere = false;
        EXPECT_EQ(texts(prefetch.take(a, db, &readHere)), direct(a)) << workers;
        EXPECT_TRUE(readHere || workers > 0) << workers;  // with none, only here
        EXPECT_EQ(texts(prefetch.take(a, db, &readHere)), direct(a)) << workers;
        EXPECT_FALSE(readHere) << workers;              // the rows fetched before
        EXPECT_FALSE(prefetch.take(a, db)) << workers;  // both uses taken: the caller reads it itself
        EXPECT_FALSE(prefetch.take(QStringLiteral("select 1 from rdb$database"), db)) << workers;
        EXPECT_EQ(texts(prefetch.take(none, db)), QStringList()) << workers;
        prefetch.stop();
        const QueryPrefetch::Statistics figures = prefetch.statistics();
        EXPECT_EQ(figures.workers, workers);
        EXPECT_EQ(figures.run, 3) << workers;
    }
    EXPECT_EQ(attachments(), 1);
}

TEST_F(QueryPrefetchTest, AFailedSelectFailsItsTakerWithTheDatabasesErrorAndLaterOnesStop)
{
    const QString good = QStringLiteral("select I from N where I = 1");
    const QString bad = QStringLiteral("select I from NO_SUCH_TABLE");
    QString expected;
    try {
        direct(bad);
    } catch (const DatabaseError& e) {
        expected = e.message();
    }
    ASSERT_FALSE(expected.isEmpty());

    QueryPrefetch prefetch(db, 2);
    // The endless read is needed after the failing one: the failure stops it.
    prefetch.submit({{kEndless, 2, 1}, {good, 0, 1}, {bad, 1, 1}});
    EXPECT_EQ(texts(prefetch.take(good, db)), direct(good));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 2; ++i) {  // every taker sees it
        try {
            prefetch.take(bad, db);
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.message(), expected);
        }
    }
    prefetch.stop();
    EXPECT_LT(timer.elapsed(), 20000);
    EXPECT_EQ(attachments(), 1);
}

TEST_F(QueryPrefetchTest, StoppingEndsRunningReadsAndDetachesEveryWorker)
{
    QueryPrefetch prefetch(db, 3);
    prefetch.submit({{kEndless, 0, 1}, {kEndless + QStringLiteral(" where 1 = 1"), 1, 1}});
    // Both workers are reading; the third waits.
    QElapsedTimer timer;
    timer.start();
    while (attachments() < 4 && timer.elapsed() < 20000)
        QThread::msleep(20);
    EXPECT_EQ(attachments(), 4);
    QThread::msleep(200);
    timer.restart();
    prefetch.stop();
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_EQ(attachments(), 1);
}

TEST_F(QueryPrefetchTest, AWorkerLeavesTheReadNeededNextToTheAskingThread)
{
    // Queued first and needed first, the cheap read stays the asking
    // thread's; the worker takes the long one behind it.
    const QString next = QStringLiteral("select I, S from N order by I");
    QueryPrefetch prefetch(db, 0);
    prefetch.submit({{next, 0, 1}, {kEndless, 1, 1}});
    prefetch.start(1);
    QElapsedTimer timer;
    timer.start();
    while (prefetch.queued().size() > 1 && timer.elapsed() < 20000)
        QThread::msleep(20);
    QThread::msleep(200);
    EXPECT_EQ(prefetch.queued(), QStringList{next});
    EXPECT_EQ(texts(prefetch.take(next, db)), direct(next));
    prefetch.stop();
    EXPECT_EQ(prefetch.statistics().workers, 1);
    EXPECT_EQ(attachments(), 1);
}

TEST_F(QueryPrefetchTest, WorkersDetachOnceNoJobIsLeftAndNoneWillCome)
{
    // Until the submissions end, a worker with nothing queued waits for
    // more; then it detaches without waiting for stop().
    const QString a = QStringLiteral("select I from N where I = 1");
    const QString b = QStringLiteral("select I from N where I = 2");
    QueryPrefetch prefetch(db, 2);
    prefetch.submit({{a, 0, 1}, {b, 1, 1}});
    EXPECT_EQ(texts(prefetch.take(a, db)), direct(a));
    EXPECT_EQ(texts(prefetch.take(b, db)), direct(b));
    EXPECT_EQ(waitFor(3), 3);
    QThread::msleep(200);
    EXPECT_EQ(attachments(), 3);
    prefetch.endSubmissions();
    EXPECT_EQ(waitFor(1), 1);
    prefetch.stop();
    EXPECT_EQ(prefetch.statistics().workers, 2);
}

TEST_F(QueryPrefetchTest, AReleasedWorkerDetachesAndTheAskingThreadReadsTheRest)
{
    // Attached and waiting for jobs, the worker is released: it detaches
    // without waiting for stop(), takes none of the jobs queued after, and
    // the asking thread reads each itself, with the rows it would have read.
    QueryPrefetch prefetch(db, 1);
    EXPECT_EQ(waitFor(2), 2);
    prefetch.release();
    EXPECT_EQ(waitFor(1), 1);
    QStringList selects;
    QVector<QueryPrefetch::Job> jobs;
    for (int i = 1; i <= 4; ++i) {
        selects << QStringLiteral("select I, S from N where I <= %1 order by I").arg(i);
        jobs << QueryPrefetch::Job{selects.constLast(), i, 1};
    }
    prefetch.submit(jobs);
    for (const QString& select : selects)
        EXPECT_EQ(texts(prefetch.take(select, db)), direct(select));
    const QVector<QueryPrefetch::Read> reads = prefetch.reads();
    ASSERT_EQ(reads.size(), selects.size());
    for (int i = 0; i < reads.size(); ++i) {
        EXPECT_EQ(reads[i].sql, selects[i]);
        EXPECT_EQ(reads[i].reader, -1) << i;
        EXPECT_TRUE(reads[i].fetched && !reads[i].running) << i;
        EXPECT_LE(reads[i].began, reads[i].ended) << i;
    }
    prefetch.stop();
    EXPECT_EQ(prefetch.statistics().workers, 1);
}

TEST_F(QueryPrefetchTest, AfterTheReleaseTheAskingThreadReadsOnlyOnceTheExtraReadEnds)
{
    // Released while its read runs, the extra attachment finishes it; the
    // asking thread's own read of the next job begins only after that end,
    // so the rest is read one read at a time.
    const QString slow =
        QStringLiteral("select count(*) from rdb$types a, rdb$types b, (select first 20 rdb$type from rdb$types) c");
    const QString quick = QStringLiteral("select I, S from N order by I");
    QueryPrefetch prefetch(db, 1);
    prefetch.submit({{slow, 1, 1}, {quick, 0, 1}});
    prefetch.endSubmissions();
    QElapsedTimer timer;
    timer.start();
    const auto extraReading = [&] {
        for (const QueryPrefetch::Read& read : prefetch.reads())
            if (read.reader >= 0 && read.running)
                return true;
        return false;
    };
    while (!extraReading() && timer.elapsed() < 20000)
        QThread::msleep(1);
    ASSERT_TRUE(extraReading());
    prefetch.release();
    EXPECT_EQ(texts(prefetch.take(quick, db)), direct(quick));
    EXPECT_EQ(texts(prefetch.take(slow, db)), direct(slow));
    const QVector<QueryPrefetch::Read> reads = prefetch.reads();
    ASSERT_EQ(reads.size(), 2);
    EXPECT_EQ(reads[0].sql, slow);
    EXPECT_GE(reads[0].reader, 0);
    EXPECT_EQ(reads[1].sql, quick);
    EXPECT_EQ(reads[1].reader, -1);
    EXPECT_GE(reads[1].began, reads[0].ended);
    prefetch.stop();
}

TEST_F(QueryPrefetchTest, WorkersThatCannotAttachLeaveTheReadsToTheAskingThread)
{
    SqlConnection elsewhere;
    ConfigureFixtureConnection(elsewhere, dir.path() + QStringLiteral("/absent.fdb"));
    QueryPrefetch prefetch(elsewhere, 2);
    const QString a = QStringLiteral("select I, S from N order by I");
    prefetch.submit({{a, 0, 1}});
    EXPECT_EQ(texts(prefetch.take(a, db)), direct(a));
    prefetch.stop();
    EXPECT_EQ(prefetch.statistics().workers, 0);
}

TEST(WorkersThatPay, OnlyWhereTheReadsSavedOutweighTheAttachments)
{
    struct Case {
        double readsMs, longestMs;
        int jobs;
        double attachMs;
        int limit, expected;
        const char* what;
    };
    const Case cases[] = {
        {25, 10, 12, 15, 4, 0, "a small print: the reads take hardly more than the attachments"},
        {100, 10, 12, 15, 4, 2, "a little more: two, the third would save less than it costs"},
        {20000, 2000, 40, 15, 4, 4, "a large print: as many as allowed"},
        {20000, 2000, 40, 15, 2, 2, "held to the limit"},
        {20000, 2000, 3, 15, 4, 2, "no more than the jobs beside the asking thread's"},
        {20000, 10000, 40, 15, 4, 1, "one read takes half: a second reader covers the rest"},
        {20000, 2000, 40, 0, 4, 4, "free attachments"},
        {500, 500, 1, 0, 4, 0, "one job: nothing to overlap"},
        {0, 0, 0, 15, 4, 0, "nothing to read"},
        {20000, 2000, 40, 15, 0, 0, "no core to spare"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QueryPrefetch::WorkersThatPay(c.readsMs, c.longestMs, c.jobs, c.attachMs, c.limit), c.expected)
            << c.what;
}

TEST(WorkerLimit, FewerReadersAtOnceTheLargerTheDatabase)
{
    constexpr qint64 kMB = 1024 * 1024;
    struct Case {
        qint64 bytes;
        int cores, expected;
        const char* what;
    };
    const Case cases[] = {
        {2 * kMB, 8, 4, "a small database: as many as allowed"},
        {19 * kMB, 8, 4, "a journal of 100 000 rows"},
        {50 * kMB, 8, 2, "300 000 rows"},
        {167 * kMB, 8, 1, "1 000 000 rows"},
        {20000 * kMB, 8, 1, "however large, one still pays"},
        {2 * kMB, 3, 2, "one core is left to the asking thread"},
        {2 * kMB, 1, 0, "a single core: none"},
        {0, 8, 0, "the size is not known: none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QueryPrefetch::WorkerLimit(c.bytes, c.cores), c.expected) << c.what;
}

}  // namespace
