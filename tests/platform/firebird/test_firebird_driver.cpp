// The database driver against real Firebird databases (embedded engine, and
// a server on 127.0.0.1 when the test script has started one).

#include <gtest/gtest.h>
#include <QDate>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <thread>

#include "firebird/DatabaseError.h"
#include "firebird/SqlQuery.h"
#include "fixtures/FixtureDatabase.h"
#include "support/QStringPrinter.h"
#include "support/TestProgramFolder.h"

namespace {

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops the test here if no temporary folder could be made, so no database file is created
        // in an unknown place.
        ASSERT_TRUE(dir.isValid());
        path = dir.path() + QStringLiteral("/driver.fdb");
        // The database file lives inside `dir`, so every test starts on an empty database of its
        // own and shares no tables with the others.
        ConfigureFixtureConnection(db, path);
        db.createDatabase();
    }

    // Returns the first field of the row the opened query stands on, as text; for example "select
    // count(*) from K" gives "2". It expects the statement to return at least one row.
    QString one(const QString& sql)
    {
        SqlQuery q(&db);
        q.setSql(sql);
        q.open();
        return q.field(0).asString();
    }

    // Declared before `db`, so the connection is destroyed before the folder holding its file is
    // removed.
    QTemporaryDir dir;
    QString path;
    SqlConnection db;
};

TEST_F(DriverTest, Win1252TextRoundTripsThroughQString)
{
    // Euro sign, curly quotes, dashes, ellipsis and Portuguese letters: the
    // first ones live in 0x80-0x9F, where WIN1252 is not Latin-1.
    const QString text = QString::fromUtf8("€ “aspas” ‘x’ – — … ç ã õ Ç É ü");
    // S is a varchar and B a text blob, so the same text is checked through both ways the driver
    // reads text.
    db.execute(QStringLiteral("create table T (S varchar(60), B blob sub_type text)"));
    // The text is spliced into the SQL and contains no apostrophe, so it stays one valid literal.
    db.execute(QStringLiteral("insert into T values ('%1', '%1')").arg(text));

    SqlQuery q(&db);
    q.setSql(QStringLiteral("select S, B, char_length(S) as N, octet_length(S) as O from T"));
    q.open();
    EXPECT_EQ(q.fieldByName("S").asString(), text);
    EXPECT_EQ(q.fieldByName("b").asString(), text);  // names without regard to case
    // Each of these characters is one UTF-16 unit, so text.size() is also the character count the
    // database reports.
    EXPECT_EQ(q.fieldByName("N").asInteger(), text.size());
    // Octet length equal to character length shows the column holds one byte per character, as a
    // single-byte set such as WIN1252 does.
    EXPECT_EQ(q.fieldByName("O").asInteger(), text.size());  // one byte per character on the wire
}

TEST_F(DriverTest, ValuesAndNullsReadByType)
{
    db.execute(
        QStringLiteral("create table V (I integer, S smallint, L bigint, N numeric(15,2), N4 numeric(18,4), "
                       "D double precision, DT date, TS timestamp, T varchar(10), C char(5), BL blob sub_type 0)"));
    db.execute(
        QStringLiteral("insert into V values (-7, 12, 9007199254740993, 1234567.89, -0.0001, 2.5, '29.02.2024', "
                       "'31.12.2014 23:59:58', 'abc', 'ab', x'00FF10')"));
    db.execute(QStringLiteral("insert into V (I) values (null)"));

    SqlQuery q(&db);
    // With nulls last the -7 row comes first, so the checks below read it before next() moves to
    // the all-null row.
    q.setSql(QStringLiteral("select * from V order by I nulls last"));
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldByName("I").asInteger(), -7);
    EXPECT_EQ(q.fieldByName("S").asInteger(), 12);
    // 9007199254740993 is 2^53 + 1, which no double can hold. An exact match shows a bigint is
    // never passed through a double.
    EXPECT_EQ(q.fieldByName("L").asInteger(), 9007199254740993LL);
    // numeric(15,2) comes back as Bcd holding the value times 10^2: 1234567.89 is stored as
    // 123456789.
    EXPECT_EQ(q.fieldByName("N").def().type, FieldType::Bcd);
    EXPECT_EQ(q.fieldByName("N").value().toLongLong(), 123456789);  // scaled, not yet a double
    EXPECT_EQ(q.fieldByName("N").asFloat(), 1234567.89);            // the nearest double, exactly
    EXPECT_EQ(q.fieldByName("N4").asFloat(), -0.0001);
    EXPECT_EQ(q.fieldByName("D").asFloat(), 2.5);
    EXPECT_EQ(q.fieldByName("DT").asDateTime(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    EXPECT_EQ(q.fieldByName("TS").asDateTime(), QDateTime(QDate(2014, 12, 31), QTime(23, 59, 58)));
    EXPECT_EQ(q.fieldByName("T").asString(), QStringLiteral("abc"));
    EXPECT_EQ(q.fieldByName("C").asString(), QStringLiteral("ab   "));  // CHAR keeps its blanks
    // sub_type 0 is binary. The explicit length keeps the leading zero byte, which a C string
    // would end on.
    EXPECT_EQ(q.fieldByName("BL").asBytes(), QByteArray("\x00\xff\x10", 3));

    q.next();
    // Each null field reads as an empty string and 0.0 rather than throwing.
    for (const char* name : {"S", "L", "N", "D", "DT", "T", "BL"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(q.fieldByName(name).isNull());
        EXPECT_EQ(q.fieldByName(name).asString(), QString());
        EXPECT_EQ(q.fieldByName(name).asFloat(), 0.0);
    }
    // A null date reads as midnight of 30 Dec 1899, not as an invalid QDateTime.
    EXPECT_EQ(q.fieldByName("DT").asDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
}

TEST_F(DriverTest, SumsOfNumericAreExactDecimals)
{
    // 0.1 + 0.2 summed as doubles is not 0.3; summed by the database as
    // scaled integers and converted once, it is.
    db.execute(QStringLiteral("create table M (A numeric(15,2) default 0 not null)"));
    db.execute(QStringLiteral("insert into M values (0.10)"));
    db.execute(QStringLiteral("insert into M values (0.20)"));
    SqlQuery q(&db);
    // max(A) - sum(A) is 0.20 - 0.30. In scaled integers that is 20 - 30 = -10, so it gives -0.10
    // with a single conversion to double.
    q.setSql(QStringLiteral("select sum(A) as TOTAL, max(A) - sum(A) as NEG from M"));
    q.open();
    // 10 + 20 = 30 at scale 2 becomes 0.3, the same double as the literal, so an exact comparison
    // holds.
    EXPECT_EQ(q.fieldByName("TOTAL").asFloat(), 0.3);
    EXPECT_EQ(q.fieldByName("NEG").asFloat(), -0.1);
}

TEST_F(DriverTest, ErrorsCarryTheDatabaseMessage)
{
    SqlQuery q(&db);
    q.setSql(QStringLiteral("select * from NOT_THERE"));
    try {
        q.open();
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Table unknown"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("NOT_THERE"))) << e.what();
        // The database's own SQL code is carried through, not one the driver makes up.
        EXPECT_EQ(e.sqlCode(), -204);
    }
    // A failed open leaves the query inactive, so it can be opened again.
    EXPECT_FALSE(q.active());
    EXPECT_THROW(db.execute(QStringLiteral("insert into NOT_THERE values (1)")), DatabaseError);
    // The connection is still usable after errors.
    EXPECT_EQ(one(QStringLiteral("select 1 from rdb$database")), QStringLiteral("1"));
}

TEST_F(DriverTest, PreparedStatementsTakeParametersOfEveryKind)
{
    db.execute(QStringLiteral(
        "create table P (I integer, N numeric(15,2), DT date, TS timestamp, T varchar(8), F double precision)"));
    // Prepared once and run both inside and outside a transaction, so the statement outlives each
    // transaction.
    SqlStatement insert = db.prepare(QStringLiteral("insert into P values (?, ?, ?, ?, ?, ?)"));

    // Inside an explicit transaction the rows appear at its commit.
    db.startTransaction();
    // The numeric value is given as a string and stored exactly as 123456789 at scale 2. execute()
    // returns the rows affected, here 1.
    EXPECT_EQ(insert.execute({qint64(-3), QStringLiteral("1234567.89"), QDate(2014, 12, 31),
                              QDateTime(QDate(2014, 1, 2), QTime(8, 30, 5)), QString::fromUtf8("ação€"), 0.1}),
              1);
    // A null QVariant binds SQL NULL. A double may also fill a numeric column.
    EXPECT_EQ(insert.execute({QVariant(), 2.5, QVariant(), QVariant(), QVariant(), QVariant()}), 1);
    db.commit();

    SqlQuery q(&db);
    q.setSql(QStringLiteral("select * from P order by I nulls last"));
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldByName("I").asInteger(), -3);
    EXPECT_EQ(q.fieldByName("N").value().toLongLong(), 123456789);
    EXPECT_EQ(q.fieldByName("DT").asDateTime().date(), QDate(2014, 12, 31));
    EXPECT_EQ(q.fieldByName("TS").asDateTime(), QDateTime(QDate(2014, 1, 2), QTime(8, 30, 5)));
    EXPECT_EQ(q.fieldByName("T").asString(), QString::fromUtf8("ação€"));
    EXPECT_EQ(q.fieldByName("F").asFloat(), 0.1);
    q.next();
    EXPECT_TRUE(q.fieldByName("I").isNull());
    EXPECT_EQ(q.fieldByName("N").asFloat(), 2.5);

    // Without a transaction each execution commits on its own; errors carry
    // the database's message and leave the statement usable.
    EXPECT_THROW(insert.execute({QStringLiteral("x"), 0, QVariant(), QVariant(), QVariant(), QVariant()}),
                 DatabaseError);
    // One value for six markers.
    EXPECT_THROW(insert.execute({qint64(1)}), DatabaseError);  // wrong number of values
    // "too long text" has 13 characters against varchar(8).
    EXPECT_THROW(insert.execute({qint64(1), 0, QVariant(), QVariant(), QStringLiteral("too long text"), QVariant()}),
                 DatabaseError);
    EXPECT_EQ(insert.execute({qint64(7), 0, QVariant(), QVariant(), QVariant(), QVariant()}), 1);
    EXPECT_EQ(one(QStringLiteral("select count(*) from P")), QStringLiteral("3"));
}

TEST_F(DriverTest, CursorsTakeParameterValuesThatNeverBecomeSql)
{
    db.execute(QStringLiteral("create table C (K varchar(4), D date, N varchar(3))"));
    // The doubled apostrophe stores the key O'B.
    db.execute(QStringLiteral("insert into C values ('O''B', '10.01.2014', '361')"));
    db.execute(QStringLiteral("insert into C values ('AB', '31.01.2014', '99')"));
    const auto keys = [&](const QString& where, const QVariantList& values) {
        SqlQuery q(&db);
        q.setSql(QStringLiteral("select K from C where ") + where + QStringLiteral(" order by K"));
        q.setParams(values);
        q.open();
        QStringList found;
        for (q.first(); !q.eof(); q.next())
            found << q.field(0).asString();
        return found;
    };
    // The bound value carries a raw apostrophe with no escaping, because it is never spliced into
    // the SQL text.
    EXPECT_EQ(keys(QStringLiteral("K like ?"), {QStringLiteral("O'%")}), QStringList{QStringLiteral("O'B")});
    // The range includes 10 Jan but not 31 Jan, so only O'B matches.
    EXPECT_EQ(keys(QStringLiteral("D between ? and ?"), {QDate(2014, 1, 10), QDate(2014, 1, 30)}),
              QStringList{QStringLiteral("O'B")});
    // Texts cast to numbers compare as numbers: 99 < 361.
    EXPECT_EQ(keys(QStringLiteral("N >= cast(? as bigint)"), {QStringLiteral("100")}),
              QStringList{QStringLiteral("O'B")});
    // A value longer than its column's text needs a cast to a wider type.
    EXPECT_THROW(keys(QStringLiteral("K like ?"), {QStringLiteral("ABCDE%")}), DatabaseError);
    const QString like = QStringLiteral("K like cast(? as varchar(255))");
    // Texts with quotes and parentheses stay plain values compared by LIKE, so they match no key.
    EXPECT_EQ(keys(like, {QStringLiteral("' or ''='")}), QStringList());
    EXPECT_EQ(keys(like, {QStringLiteral("%') or (1=1")}), QStringList());
    // 200 characters fit the varchar(255) cast, so no error is raised. The value simply matches
    // nothing.
    EXPECT_EQ(keys(like, {QString(200, QLatin1Char('A'))}), QStringList());
    // One marker, no values.
    EXPECT_THROW(keys(QStringLiteral("K like ?"), {}), DatabaseError);  // one value short

    // A client dataset sends its command's values through its provider.
    SqlQuery source(&db);
    // The client dataset runs its command through `source`, with the parameters it was given.
    DataSetProvider provider(&source);
    ClientDataSet client;
    client.setProvider(&provider);
    client.setCommandText(QStringLiteral("select count(*) from C where K starting with ?"));
    client.setParams({QStringLiteral("A")});
    client.open();
    // Only 'AB' starts with "A", so the count is 1.
    EXPECT_EQ(client.field(0).asInteger(), 1);
}

TEST_F(DriverTest, ExplicitTransactionsCommitAndRollBack)
{
    db.execute(QStringLiteral("create table K (X integer)"));
    // Outside an explicit transaction the insert commits by itself and reports 1 row.
    EXPECT_EQ(db.execute(QStringLiteral("insert into K values (1)")), 1);

    db.startTransaction();
    db.execute(QStringLiteral("insert into K values (2)"));
    // The uncommitted row is visible to its own transaction, so the count is 2.
    EXPECT_EQ(one(QStringLiteral("select count(*) from K")), QStringLiteral("2"));  // own changes seen
    db.rollback();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(one(QStringLiteral("select count(*) from K")), QStringLiteral("1"));

    db.startTransaction();
    EXPECT_EQ(db.execute(QStringLiteral("update K set X = X + 1")), 1);
    db.commit();
    EXPECT_EQ(one(QStringLiteral("select X from K")), QStringLiteral("2"));
}

TEST_F(DriverTest, ReadCommittedSeesOtherCommitsAndWaitsOnLocks)
{
    db.execute(QStringLiteral("create table W (X integer)"));
    db.execute(QStringLiteral("insert into W values (1)"));

    // A second attachment to the same file, whose uncommitted update holds the row lock.
    SqlConnection other;
    ConfigureFixtureConnection(other, path);
    other.startTransaction();
    EXPECT_EQ(other.execute(QStringLiteral("update W set X = 2")), 1);

    // A second writer waits for the lock instead of failing at once; when the
    // first rolls back, the waiting update goes through.
    std::atomic<bool> done{false};
    QString failure;
    // The third attachment runs in its own thread because its update blocks. Errors are stored
    // rather than thrown, since an exception leaving a std::thread ends the program.
    std::thread writer([&] {
        try {
            SqlConnection third;
            ConfigureFixtureConnection(third, path);
            third.execute(QStringLiteral("update W set X = 3"));
        } catch (const DatabaseError& e) {
            failure = e.message();
        }
        done = true;
    });
    // After 700 ms the blocked update should still be waiting on the lock held by `other`.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_FALSE(done.load()) << "the update did not wait on the lock";
    // Releasing the lock lets the waiting update go through and commit.
    other.rollback();
    // join() also makes the writer's `failure` visible to this thread.
    writer.join();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // Committed by another attachment, seen by the next statement here.
    EXPECT_EQ(one(QStringLiteral("select X from W")), QStringLiteral("3"));
}

// What the attachment holds besides the query asking: its prepared
// statements and its transactions, as the engine's monitoring tables list them.
QString heldByTheAttachment(SqlConnection& db)
{
    SqlQuery q(&db);
    // Each count subtracts 1 for the asking query's own statement and transaction. One leftover
    // statement would read "1 statements, 0 transactions".
    q.setSql(QStringLiteral(
        "select (select count(*) from MON$STATEMENTS s where s.MON$ATTACHMENT_ID = current_connection) - 1 "
        "as S, (select count(*) from MON$TRANSACTIONS t where t.MON$ATTACHMENT_ID = current_connection) - 1 "
        "as T from RDB$DATABASE"));
    q.open();
    return q.fieldByName("S").asString() + QStringLiteral(" statements, ") + q.fieldByName("T").asString() +
           QStringLiteral(" transactions");
}

TEST_F(DriverTest, FailuresAndEarlyEndsLeaveNothingBehind)
{
    const QString nothing = QStringLiteral("0 statements, 0 transactions");
    db.execute(QStringLiteral("create table R (X integer not null, B blob sub_type text)"));
    db.execute(QStringLiteral("insert into R values (1, 'um')"));
    db.execute(QStringLiteral("insert into R values (2, 'dois')"));
    ASSERT_EQ(heldByTheAttachment(db), nothing);

    const std::function<void()> failures[] = {
        [&] { db.openCursor(QStringLiteral("update R set X = X")); },  // returns no rows
        [&] { db.openCursor(QStringLiteral("select * from NOT_THERE")); },
        [&] {
            // Two values for one marker.
            db.openCursor(QStringLiteral("select * from R where X = ?"), {qint64(1), qint64(2)});
        },
        [&] { db.execute(QStringLiteral("insert into R (X) values (null)")); },
        [&] { db.prepare(QStringLiteral("insert into NOT_THERE values (?)")); },
        [&] { db.prepare(QStringLiteral("insert into R (X) values (?)")).execute({QVariant()}); },
        [&] {
            db.prepare(QStringLiteral("insert into R (X) values (?)")).execute({qint64(1), qint64(2)});
        },
    };
    for (const auto& failure : failures)
        EXPECT_THROW(failure(), DatabaseError);
    // Each failure, whether in open, execute or prepare, has freed its statement and its
    // transaction.
    EXPECT_EQ(heldByTheAttachment(db), nothing);

    // A cursor (with a blob read) released before its last row.
    {
        // The cursor is destroyed after the first of two rows, with a blob already read.
        std::unique_ptr<dbx::ICursor> cursor = db.openCursor(QStringLiteral("select X, B from R order by X"));
        dbx::Row row;
        dbx::DbxError error;
        ASSERT_TRUE(cursor->fetch(row, error));
        EXPECT_EQ(row[1].toString(), QStringLiteral("um"));
    }
    EXPECT_EQ(heldByTheAttachment(db), nothing);

    // Inside an explicit transaction only that transaction stays (the query
    // asking runs in it).
    db.startTransaction();
    for (const auto& failure : failures)
        EXPECT_THROW(failure(), DatabaseError);
    EXPECT_EQ(heldByTheAttachment(db), nothing);
    db.rollback();
    EXPECT_EQ(heldByTheAttachment(db), nothing);
}

TEST_F(DriverTest, TransactionScopeRollsBackUnlessCommitted)
{
    db.execute(QStringLiteral("create table G (X integer)"));
    try {
        // The scope starts a transaction. Leaving it without commit() rolls that transaction back.
        SqlTransaction transaction(db);
        db.execute(QStringLiteral("insert into G values (1)"));
        db.execute(QStringLiteral("insert into NOT_THERE values (1)"));
        transaction.commit();
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        // The message is the failed statement's, not one raised while rolling back.
        EXPECT_TRUE(e.message().contains(QStringLiteral("NOT_THERE"))) << e.what();  // the statement's own error
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(one(QStringLiteral("select count(*) from G")), QStringLiteral("0"));

    {
        SqlTransaction transaction(db);
        db.execute(QStringLiteral("insert into G values (2)"));
        // After commit() the end of the scope has nothing to roll back, and the row stays.
        transaction.commit();
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(one(QStringLiteral("select X from G")), QStringLiteral("2"));
}

TEST_F(DriverTest, OnlyTheWin1252CharacterSetIsAccepted)
{
    // Closed so the character set takes effect on the next attachment.
    db.close();
    // An empty setting is accepted and still gives WIN1252.
    for (const char* accepted : {"WIN1252", "win1252", ""}) {
        SCOPED_TRACE(accepted);
        db.setParam(QStringLiteral("ServerCharSet"), QString::fromLatin1(accepted));
        // one() runs against the closed connection, so the query attaches with the new setting.
        EXPECT_EQ(one(QStringLiteral("select trim(c.RDB$CHARACTER_SET_NAME) from MON$ATTACHMENTS a "
                                     "join RDB$CHARACTER_SETS c on c.RDB$CHARACTER_SET_ID = a.MON$CHARACTER_SET_ID "
                                     "where a.MON$ATTACHMENT_ID = current_connection")),
                  QStringLiteral("WIN1252"));
        db.close();
    }
    for (const char* refused : {"UTF8", "ISO8859_1", "NONE"}) {
        SCOPED_TRACE(refused);
        db.setParam(QStringLiteral("ServerCharSet"), QString::fromLatin1(refused));
        try {
            db.open();
            FAIL() << "connected";
        } catch (const DatabaseError& e) {
            // A refused character set fails the open with this exact message, naming the set asked
            // for.
            EXPECT_EQ(e.message(), QStringLiteral("The character set %1 is not supported: the connection reads and "
                                                  "writes WIN1252 only")
                                       .arg(QString::fromLatin1(refused)));
        }
        EXPECT_FALSE(db.connected());
    }
}

TEST(DriverLoading, MissingPiecesRaiseErrorsNotCrashes)
{
    QTemporaryDir dir;
    SqlConnection db;
    // Points at a file the folder does not hold.
    ConfigureFixtureConnection(db, dir.path() + QStringLiteral("/none.fdb"));

    // A client library that cannot be loaded must fail with its name in the message.
    db.setVendorLib(QStringLiteral("libfbclient-not-installed.so"));
    try {
        db.open();
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("libfbclient-not-installed.so"))) << e.what();
    }

    // The library now loads, so the failure moves on to the missing database file.
    db.setVendorLib(QStringLiteral("libfbclient.so.2"));
    try {
        db.open();  // the database file does not exist
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("none.fdb"))) << e.what();
    }
    EXPECT_FALSE(db.connected());

    // A driver library path inside the empty folder, which holds no such file.
    db.setDriverLibrary(dir.path() + QStringLiteral("/dbxfb.so"));
    EXPECT_THROW(db.open(), DatabaseError);
}

// Server mode: the test script starts a Firebird server on 127.0.0.1 and
// names it in KORV_TEST_SERVER ("127.0.0.1" or "127.0.0.1/port").
TEST(DriverServer, ConnectsThroughTheServerWithTheProgramCredentials)
{
    const QString server = qEnvironmentVariable("KORV_TEST_SERVER");
    // Runs only when a server was started for this run.
    if (server.isEmpty())
        GTEST_SKIP() << "no Firebird server started for this run";
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/server.fdb");
    {
        // Scoped so `local` is destroyed before the remote attachment opens the same file.
        SqlConnection local;
        ConfigureFixtureConnection(local, path);
        local.createDatabase();
        local.execute(QStringLiteral("create table S (X varchar(10))"));
        local.execute(QString::fromUtf8("insert into S values ('ação€')"));
    }
    SqlConnection remote;
    // "host:path", where the host part may also carry "/port".
    ConfigureFixtureConnection(remote, server + QLatin1Char(':') + path);
    SqlQuery q(&remote);
    q.setSql(QStringLiteral("select X, current_user as U from S"));
    q.open();
    EXPECT_EQ(q.fieldByName("X").asString(), QString::fromUtf8("ação€"));
    // current_user is the user the server authenticated from the fixture's credentials.
    EXPECT_EQ(q.fieldByName("U").asString(), QStringLiteral("KTFWUCK7"));
    remote.close();

    // After close(), the next open() uses the changed password.
    remote.setParam(QStringLiteral("Password"), QStringLiteral("wrong"));
    try {
        remote.open();
        FAIL();
    } catch (const DatabaseError& e) {
        // The server's refusal mentions the password, in any case.
        EXPECT_TRUE(e.message().contains(QStringLiteral("password"), Qt::CaseInsensitive)) << e.what();
    }
}

}  // namespace
