#pragma once
// The boundary between the program and its database driver module (dbxfb.so).
// The module is built from the same sources and Qt, so plain C++ interfaces
// cross it; errors never do as exceptions: every call reports failure through
// a DbxError and the program side turns it into a DatabaseError. Objects
// handed out are owned by the caller (std::unique_ptr) and deleted through
// their virtual destructors, inside the module's own code.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

namespace dbx {

struct DbxError {
    bool failed = false;
    QString message;  // the database's own text
    int sqlCode = 0;
    int gdsCode = 0;
    // The file or folder the operating system refused the engine (the
    // database, or a lock file or the lock folder of the embedded engine),
    // or the database the engine may only read; empty for other errors.
    QString deniedPath;

    void set(const QString& text, int sql = 0, int gds = 0)
    {
        failed = true;
        message = text;
        sqlCode = sql;
        gdsCode = gds;
        deniedPath.clear();
    }
};

// Kinds of result columns as the program reads them.
enum class ColumnKind {
    Integer,    // SMALLINT, INTEGER: qint64 value
    LargeInt,   // BIGINT without scale: qint64 value
    Numeric,    // NUMERIC/DECIMAL with scale > 0: scaled qint64 value, see `scale`
    Float,      // FLOAT, DOUBLE PRECISION: double value
    Text,       // CHAR, VARCHAR, text BLOB: QString value
    Date,       // QDate value
    Time,       // QTime value
    Timestamp,  // QDateTime value
    Blob,       // binary BLOB: QByteArray value
    Boolean,    // bool value
};

struct ColumnInfo {
    QString name;  // the column's alias, as the SELECT names it
    ColumnKind kind = ColumnKind::Text;
    int size = 0;   // characters for texts, bytes otherwise
    int scale = 0;  // decimal places of Numeric (positive)
    bool nullable = true;
};

using Row = QVector<QVariant>;  // a null QVariant stands for SQL Null

// The connection character set. Texts are converted to and from QString as
// WIN1252 throughout the driver, so that is the only one.
enum class CharSet { Win1252 };

enum class Isolation {
    ReadCommitted,  // each statement sees what others have committed
    Snapshot,       // the transaction sees the database as it was at its start
};

// Everything a connection needs to attach, typed; the program's side turns
// its named connection parameters into these.
struct ConnectParams {
    QString clientLibrary;  // file name or path of the Firebird client library
    QString database;       // "path" (embedded) or "host:path" / "host/port:path"
    QString userName;
    QString password;
    QString roleName;
    CharSet charSet = CharSet::Win1252;
    int sqlDialect = 3;
    Isolation isolation = Isolation::ReadCommitted;
    bool readOnly = false;  // transactions that only read (extra attachments of a print)
    bool waitOnLocks = true;
    // Seconds a waiting transaction waits for a row another one holds before
    // its statement fails; 0: without limit.
    int lockTimeout = 30;
    // Seconds a server may take to accept and answer an attach (a host that
    // accepts the connection but never answers would otherwise hold the
    // caller for the client library's three minutes).
    int connectTimeout = 15;
    // Bytes the page cache of an embedded engine may take so that it holds
    // the whole database (PageCache.h); 0, or a server: the cache the
    // engine or server is configured with.
    qint64 pageCacheBudget = 0;
};

class ICursor {
public:
    virtual ~ICursor() = default;
    virtual int columnCount() const = 0;
    virtual ColumnInfo column(int index) const = 0;
    // Fills `row` with the next row; false at the end or on error (see `error`).
    virtual bool fetch(Row& row, DbxError& error) = 0;
};

// A statement prepared once and executed many times with parameters (bulk
// loading: the demo generator). Parameter values, here and of cursors, travel
// as text, which the engine converts to each parameter's type: a QString, a
// number, a QDate or a QDateTime; a null QVariant is SQL Null.
class IStatement {
public:
    virtual ~IStatement() = default;
    virtual int parameterCount() const = 0;
    // Runs in the connection's explicit transaction, or in one of its own,
    // committed at once, when there is none.
    virtual bool execute(const Row& parameters, qint64* rowsAffected, DbxError& error) = 0;
};

class IConnection {
public:
    virtual ~IConnection() = default;
    virtual bool open(const ConnectParams& params, DbxError& error) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Asks the engine to stop what the attachment is running now; may be
    // called from another thread while the owner waits on a statement, which
    // then fails. Does nothing when nothing runs.
    virtual void cancel() = 0;
    // Closes the client's side of the attachment's connection, for a server
    // that no longer answers (the cancel travels over that connection):
    // what the owner waits on fails at once, and so does every later call
    // but close(), which lets the attachment go without a word to the
    // server. The server rolls back the work of a connection that is gone.
    // May be called from another thread, as cancel().
    virtual void abort() = 0;
    // Creates the database file named by params.database and leaves the
    // connection attached to it (test fixtures and the demo generator).
    virtual bool create(const ConnectParams& params, int pageSize, DbxError& error) = 0;

    // Explicit transaction. Without one every statement runs in a transaction
    // of its own, committed when the statement (or its cursor) is done.
    virtual bool startTransaction(DbxError& error) = 0;
    virtual bool commit(DbxError& error) = 0;
    virtual bool rollback(DbxError& error) = 0;
    virtual bool inTransaction() const = 0;

    // Runs a SELECT with the values of its "?" parameters (texts, numbers,
    // dates, as IStatement takes them); null on error. The cursor must be
    // released before the connection closes.
    virtual std::unique_ptr<ICursor> openCursor(const QString& sql, const Row& parameters, DbxError& error) = 0;
    // Runs any other statement; rowsAffected may be null.
    virtual bool execute(const QString& sql, qint64* rowsAffected, DbxError& error) = 0;
    // Prepares a statement with "?" parameters; null on error. It must be
    // released before the connection closes.
    virtual std::unique_ptr<IStatement> prepareStatement(const QString& sql, DbxError& error) = 0;
};

class IDriver {
public:
    virtual ~IDriver() = default;
    virtual std::unique_ptr<IConnection> createConnection() = 0;
    // Shuts the client libraries the driver loaded down, on the calling
    // thread, once every connection is closed; the last call of a process.
    virtual void shutdown() = 0;
};

}  // namespace dbx

// The module's entry point, looked up by name when the module is loaded.
extern "C" {
using DbxGetDriverFunction = dbx::IDriver* (*)();
}
#define DBX_DRIVER_ENTRY "getSQLDriverINTERBASE"
