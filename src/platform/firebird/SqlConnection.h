#pragma once
// A connection to a Firebird database through the driver module. It is
// configured like the old platform's connection component: the path of the
// driver module, the client library and a list of named parameters
// (Database, User_Name, Password, RoleName, ServerCharSet, SQLDialect,
// IsolationLevel, WaitOnLocks, LockTimeout, CommitRetain...). Parameter names are matched
// without regard to case; at the connect they become the driver's typed
// settings, and a ServerCharSet other than WIN1252 is refused.

#include <QPair>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

#include "firebird/DbxInterface.h"

// A statement prepared once and run many times with "?" parameters (bulk
// loading). Release it before its connection closes.
class SqlStatement {
public:
    explicit SqlStatement(std::unique_ptr<dbx::IStatement> statement) : statement_(std::move(statement)) {}
    // Values as dbx::IStatement takes them; rows affected; throws DatabaseError.
    qint64 execute(const dbx::Row& parameters);

private:
    std::unique_ptr<dbx::IStatement> statement_;
};

class SqlConnection {
public:
    SqlConnection() = default;
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    QString connectionName;
    QString driverName;
    QString getDriverFunc;
    bool loginPrompt = false;

    void setDriverLibrary(const QString& path) { driverLibrary_ = path; }
    QString driverLibrary() const { return driverLibrary_; }
    void setVendorLib(const QString& library) { vendorLib_ = library; }
    QString vendorLib() const { return vendorLib_; }

    void setParam(const QString& name, const QString& value);
    QString param(const QString& name) const;
    const QVector<QPair<QString, QString>>& params() const { return params_; }

    // Runs before every connect; may change the settings above, or throw to
    // stop the connect.
    std::function<void()> beforeConnect;

    // Takes the driver module, client library and parameters of `other`
    // (not its beforeConnect): a second attachment to the same database.
    void copySettingsFrom(const SqlConnection& other);
    // Transactions that only read; applies from the next connect.
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    bool connected() const;
    void setConnected(bool value) { value ? open() : close(); }
    void open();  // runs beforeConnect, then attaches; throws DatabaseError
    void close();
    // Stops the statement the attachment is running now (see
    // dbx::IConnection::cancel); the one thread-safe call of this class, as
    // long as the connection is not closed meanwhile.
    void cancel();

    // Creates the database named by the Database parameter and stays
    // connected to it (test fixtures and the demo generator).
    void createDatabase(int pageSize = 8192);

    // Explicit transaction; without one every statement commits on its own.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Connect first when closed (which runs beforeConnect).
    // `parameters`: the values of the SELECT's "?" parameters, in order.
    std::unique_ptr<dbx::ICursor> openCursor(const QString& sql, const dbx::Row& parameters = {});
    qint64 execute(const QString& sql);  // rows affected
    SqlStatement prepare(const QString& sql);

private:
    dbx::ConnectParams connectParams() const;
    dbx::IDriver* loadDriver() const;
    void attach(bool createNew, int pageSize);
    void ensureConnected();

    QString driverLibrary_;
    QString vendorLib_;
    QVector<QPair<QString, QString>> params_;
    bool readOnly_ = false;
    std::unique_ptr<dbx::IConnection> connection_;
};

// An explicit transaction for one scope: started by the constructor, rolled
// back when the scope is left without commit() (an error on the way), the
// rollback's own error dropped in favour of the one leaving the scope.
class SqlTransaction {
public:
    explicit SqlTransaction(SqlConnection& connection);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    void commit();  // throws DatabaseError; a failed commit is still rolled back

private:
    SqlConnection& connection_;
    bool committed_ = false;
};

// The end of a program that used the database, last thing before main
// returns, once the database work is done and every connection closed: the
// watcher of the ending signals stops (termination::Finish) and every
// database client library the process loaded is shut down, once, on this
// thread. The process's exit handlers then find the client at rest; it
// never runs a shutdown of its own beside them.
void EndDatabaseClients();
