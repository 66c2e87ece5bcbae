#include "SqlConnection.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <map>
#include <mutex>
#include <set>

#include <dlfcn.h>

#include "DatabaseError.h"
#include "PageCache.h"
#include "process/Termination.h"

namespace {
void check(bool ok, const dbx::DbxError& error)
{
    if (!ok || error.failed)
        throw DatabaseError(error);
}

bool isTrue(const QString& value)
{
    return value.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// The open connections, whose running operations a signal to end the
// program cancels. The cancel travels to the server over the connection it
// cancels: a server that stopped answering never reads it, and the owner
// would wait for its answer for ever. What still runs a second after the
// signal has its connection closed on this side instead.
constexpr std::chrono::milliseconds kAbortAfter{1000};

class OpenConnections {
public:
    OpenConnections() : hook_(termination::AddCancelHook([this] { cancelAll(); })) {}
    ~OpenConnections() { termination::RemoveCancelHook(hook_); }

    void add(dbx::IConnection* connection)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        connections_.insert(connection);
    }
    void remove(dbx::IConnection* connection)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        connections_.erase(connection);
    }

private:
    void cancelAll()
    {
        const bool abort = termination::SinceRequested() >= kAbortAfter;
        std::lock_guard<std::mutex> lock(mutex_);
        for (dbx::IConnection* connection : connections_)
            abort ? connection->abort() : connection->cancel();
    }

    std::mutex mutex_;
    std::set<dbx::IConnection*> connections_;
    int hook_;
};

OpenConnections& openConnections()
{
    static OpenConnections connections;
    return connections;
}

// No new work once the program is ending.
void refuseWhenEnding()
{
    if (termination::Requested())
        throw DatabaseError(QStringLiteral("The program is ending"));
}
}  // namespace

SqlConnection::~SqlConnection()
{
    close();
}

void SqlConnection::setParam(const QString& name, const QString& value)
{
    for (auto& entry : params_) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    }
    params_.append({name, value});
}

QString SqlConnection::param(const QString& name) const
{
    for (const auto& entry : params_)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second;
    return QString();
}

bool SqlConnection::connected() const
{
    return connection_ && connection_->isOpen();
}

namespace {

// The driver modules loaded, by file. They stay loaded for the life of the
// process. Connections of several threads may load at once.
std::mutex modulesMutex;
std::map<QString, dbx::IDriver*> modules;

// The system's reason why the last dlopen or dlsym of `file` failed, without
// the file's name it begins with (a library the module needs keeps its own).
QString loadFailure(const QString& file)
{
    const char* error = ::dlerror();
    QString reason = QString::fromLocal8Bit(error ? error : "unknown error");
    if (const QString prefix = file + QLatin1String(": "); reason.startsWith(prefix))
        reason.remove(0, prefix.size());
    return reason;
}

}  // namespace

dbx::IDriver* SqlConnection::loadDriver() const
{
    const std::lock_guard<std::mutex> lock(modulesMutex);
    if (const auto it = modules.find(driverLibrary_); it != modules.end())
        return it->second;
    void* module = ::dlopen(QFile::encodeName(driverLibrary_).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        throw DriverModuleError(driverLibrary_, loadFailure(driverLibrary_));
    auto entry = reinterpret_cast<DbxGetDriverFunction>(::dlsym(module, DBX_DRIVER_ENTRY));
    if (!entry) {
        const QString reason = loadFailure(driverLibrary_);
        ::dlclose(module);
        throw DriverModuleError(driverLibrary_, reason);
    }
    dbx::IDriver* driver = entry();
    modules.emplace(driverLibrary_, driver);
    return driver;
}

void EndDatabaseClients()
{
    // No cancel from the watcher may reach a client that is shutting down.
    termination::Finish();
    const std::lock_guard<std::mutex> lock(modulesMutex);
    for (const auto& [file, driver] : modules)
        driver->shutdown();
}

dbx::ConnectParams SqlConnection::connectParams() const
{
    dbx::ConnectParams p;
    // A client library named without a folder is taken from the driver
    // module's folder when it lies there, as the old platform did; otherwise
    // the system's library search finds it.
    p.clientLibrary = vendorLib_;
    if (!vendorLib_.contains(QLatin1Char('/')) && !driverLibrary_.isEmpty()) {
        const QFileInfo local(QFileInfo(driverLibrary_).absolutePath() + QLatin1Char('/') + vendorLib_);
        if (local.isFile())
            p.clientLibrary = local.absoluteFilePath();
    }
    p.database = param(QStringLiteral("Database"));
    p.userName = param(QStringLiteral("User_Name"));
    p.password = param(QStringLiteral("Password"));
    p.roleName = param(QStringLiteral("RoleName"));
    // Texts are converted as WIN1252 throughout the driver: a database read
    // in any other character set would be mis-decoded.
    const QString charSet = param(QStringLiteral("ServerCharSet")).trimmed();
    if (!charSet.isEmpty() && charSet.compare(QLatin1String("WIN1252"), Qt::CaseInsensitive) != 0)
        throw DatabaseError(
            QStringLiteral("The character set %1 is not supported: the connection reads and writes WIN1252 only")
                .arg(charSet));
    p.charSet = dbx::CharSet::Win1252;
    bool ok = false;
    const int dialect = param(QStringLiteral("SQLDialect")).toInt(&ok);
    p.sqlDialect = ok ? dialect : 3;
    const QString isolation = param(QStringLiteral("IsolationLevel"));
    p.isolation = isolation.isEmpty() || isolation.compare(QLatin1String("ReadCommitted"), Qt::CaseInsensitive) == 0
                      ? dbx::Isolation::ReadCommitted
                      : dbx::Isolation::Snapshot;
    const QString wait = param(QStringLiteral("WaitOnLocks"));
    p.waitOnLocks = wait.isEmpty() || isTrue(wait);
    // LockTimeout (seconds) is not among the program's fixed parameters: the
    // driver's default holds unless a caller sets it.
    if (const int timeout = param(QStringLiteral("LockTimeout")).toInt(&ok); ok && timeout >= 0)
        p.lockTimeout = timeout;
    p.readOnly = readOnly_;
    p.pageCacheBudget = PageCacheBudget();
    return p;
}

void SqlConnection::open()
{
    if (connected())
        return;
    refuseWhenEnding();
    if (beforeConnect)
        beforeConnect();
    attach(false, 0);
}

void SqlConnection::createDatabase(int pageSize)
{
    refuseWhenEnding();
    close();
    attach(true, pageSize);
}

void SqlConnection::attach(bool createNew, int pageSize)
{
    const dbx::ConnectParams params = connectParams();
    std::unique_ptr<dbx::IConnection> connection = loadDriver()->createConnection();
    dbx::DbxError error;
    QElapsedTimer clock;
    clock.start();
    const bool attached = createNew ? connection->create(params, pageSize, error) : connection->open(params, error);
    if (!attached || error.failed) {
        const DatabaseError failure(error);
        // A server that took the connection and gave no answer within the
        // connect timeout, which the client library's text blames on the
        // remote side.
        if (failure.network() && params.connectTimeout > 0 && clock.elapsed() >= (params.connectTimeout - 1) * 1000LL)
            throw DatabaseError(
                QString::fromUtf8("O servidor de banco de dados não respondeu em %1 segundos ao abrir %2 (%3)")
                    .arg(params.connectTimeout)
                    .arg(params.database, error.message),
                error.sqlCode, error.gdsCode);
        throw failure;
    }
    connection_ = std::move(connection);
    openConnections().add(connection_.get());
    // The client library sets its own signal handlers on its first attach.
    termination::Reclaim();
}

void SqlConnection::copySettingsFrom(const SqlConnection& other)
{
    connectionName = other.connectionName;
    driverName = other.driverName;
    getDriverFunc = other.getDriverFunc;
    driverLibrary_ = other.driverLibrary_;
    vendorLib_ = other.vendorLib_;
    params_ = other.params_;
}

void SqlConnection::cancel()
{
    if (connection_)
        connection_->cancel();
}

void SqlConnection::close()
{
    if (!connection_)
        return;
    openConnections().remove(connection_.get());
    connection_->close();
    connection_.reset();
}

void SqlConnection::ensureConnected()
{
    refuseWhenEnding();
    if (!connected())
        open();
}

void SqlConnection::startTransaction()
{
    ensureConnected();
    dbx::DbxError error;
    check(connection_->startTransaction(error), error);
}

void SqlConnection::commit()
{
    if (!connection_)
        return;
    dbx::DbxError error;
    check(connection_->commit(error), error);
}

void SqlConnection::rollback()
{
    if (!connection_)
        return;
    dbx::DbxError error;
    check(connection_->rollback(error), error);
}

bool SqlConnection::inTransaction() const
{
    return connection_ && connection_->inTransaction();
}

std::unique_ptr<dbx::ICursor> SqlConnection::openCursor(const QString& sql, const dbx::Row& parameters)
{
    ensureConnected();
    dbx::DbxError error;
    std::unique_ptr<dbx::ICursor> cursor = connection_->openCursor(sql, parameters, error);
    check(cursor != nullptr, error);
    return cursor;
}

qint64 SqlConnection::execute(const QString& sql)
{
    ensureConnected();
    dbx::DbxError error;
    qint64 rows = 0;
    check(connection_->execute(sql, &rows, error), error);
    return rows;
}

SqlStatement SqlConnection::prepare(const QString& sql)
{
    ensureConnected();
    dbx::DbxError error;
    std::unique_ptr<dbx::IStatement> statement = connection_->prepareStatement(sql, error);
    check(statement != nullptr, error);
    return SqlStatement(std::move(statement));
}

qint64 SqlStatement::execute(const dbx::Row& parameters)
{
    refuseWhenEnding();
    dbx::DbxError error;
    qint64 rows = 0;
    check(statement_->execute(parameters, &rows, error), error);
    return rows;
}

SqlTransaction::SqlTransaction(SqlConnection& connection) : connection_(connection)
{
    connection_.startTransaction();
}

SqlTransaction::~SqlTransaction()
{
    if (committed_)
        return;
    try {
        connection_.rollback();
    } catch (const DatabaseError&) {
        // The error that left the scope is the one to report.
    }
}

void SqlTransaction::commit()
{
    connection_.commit();
    committed_ = true;
}
