// The page cache an embedded attachment asks for: the whole database within
// a quarter of the memory, never below the engine's default; through a
// server the server's own. Read back from the engine (MON$DATABASE).

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QTemporaryDir>

#include "firebird/PageCache.h"
#include "firebird/SqlQuery.h"
#include "fixtures/FixtureDatabase.h"

namespace {

constexpr qint64 MB = 1024 * 1024;

TEST(PageCacheRule, TheWholeDatabaseWithinTheBudgetNeverBelowTheDefault)
{
    struct Case {
        qint64 pages;
        int pageSize;
        qint64 budget;
        qint64 engineDefault;
        qint64 expected;
        const char* what;
    };
    const Case cases[] = {
        {21400, 8192, 4096 * MB, 2048, 21400, "a large journal held whole"},
        {21400, 8192, 512 * MB / 4, 2048, 16384, "a 512 MB machine: a quarter of it"},
        {21400, 16384, 128 * MB, 2048, 8192, "larger pages, fewer of them in the budget"},
        {500, 8192, 4096 * MB, 2048, 2048, "a small database keeps the default"},
        {21400, 8192, 8 * MB, 2048, 2048, "a budget under the default keeps the default"},
        {21400, 8192, 4096 * MB, 30000, 30000, "a larger default stands"},
        {0, 8192, 4096 * MB, 2048, 2048, "no pages known"},
        {21400, 0, 4096 * MB, 2048, 2048, "no page size known"},
        {21400, 8192, 0, 2048, 2048, "no budget"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageCacheBuffers(c.pages, c.pageSize, c.budget, c.engineDefault), c.expected) << c.what;
}

TEST(PageCacheRule, OnlyAFileWithoutHostIsOpenedByTheEmbeddedEngine)
{
    const std::pair<const char*, bool> cases[] = {
        {"/data/ARQ2014/KORV2014.FDB", true},
        {"C:\\KORV\\KORV2014.FDB", true},
        {"KORV2014.FDB", true},
        {"server:/data/KORV2014.FDB", false},
        {"127.0.0.1/3051:/data/x.fdb", false},
        {"server:C:\\KORV\\KORV2014.FDB", false},
        {"inet://server/data/x.fdb", false},
    };
    for (const auto& [database, local] : cases)
        EXPECT_EQ(IsLocalDatabase(QString::fromLatin1(database)), local) << database;
}

TEST(PageCacheRule, TheBudgetIsAQuarterOfTheMemoryUnlessSet)
{
    const qint64 quarter = PageCacheBudget();
    EXPECT_GT(quarter, 64 * MB);
    SetPageCacheBudget(100 * MB);
    EXPECT_EQ(PageCacheBudget(), 100 * MB);
    SetPageCacheBudget(0);
    EXPECT_EQ(PageCacheBudget(), quarter);
}

class PageCacheTest : public ::testing::Test {
protected:
    // A database of 4 KB pages, more of them than the engine's default
    // cache holds; the connection that made it is closed.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.path() + QStringLiteral("/large.fdb");
        SqlConnection create;
        ConfigureFixtureConnection(create, path);
        create.createDatabase(4096);
        create.execute(QStringLiteral("create table B (S varchar(4000))"));
        // Text that record compression cannot shrink: about a page a row.
        create.execute(
            QStringLiteral("execute block as declare i integer = 0; begin while (i < 2600) do begin "
                           "insert into B values (lpad('', 4000, uuid_to_char(gen_uuid()))); i = i + 1; end end"));
        create.close();
        pages = QFileInfo(path).size() / 4096;
        ASSERT_GT(pages, 2500);
    }
    void TearDown() override { SetPageCacheBudget(0); }

    // The page cache the engine gives an attachment to `database`.
    static qint64 cacheOf(const QString& database)
    {
        SqlConnection connection;
        ConfigureFixtureConnection(connection, database);
        SqlQuery query(&connection);
        query.setSql(QStringLiteral("select MON$PAGE_BUFFERS from MON$DATABASE"));
        query.open();
        return query.field(0).asInteger();
    }

    QTemporaryDir dir;
    QString path;
    qint64 pages = 0;
};

TEST_F(PageCacheTest, AnEmbeddedAttachmentHoldsTheWholeDatabaseWithinTheBudget)
{
    SetPageCacheBudget(4096 * MB);
    EXPECT_EQ(cacheOf(path), pages);
    SetPageCacheBudget(2300 * 4096);
    EXPECT_EQ(cacheOf(path), 2300);
    SetPageCacheBudget(1000 * 4096);
    EXPECT_EQ(cacheOf(path), 2048);  // the engine's default
}

TEST_F(PageCacheTest, AServersCacheStands)
{
    const QString server = qEnvironmentVariable("KORV_TEST_SERVER");
    if (server.isEmpty())
        GTEST_SKIP() << "no Firebird server started for this run";
    SetPageCacheBudget(4096 * MB);
    EXPECT_EQ(cacheOf(server + QLatin1Char(':') + path), 2048);
}

}  // namespace
