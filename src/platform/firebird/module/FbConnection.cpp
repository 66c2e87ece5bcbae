#include "FbConnection.h"

#include "FbCursor.h"
#include "FbStatement.h"

#include <memory>

#include "firebird/PageCache.h"
#include "firebird/Win1252.h"

using namespace Firebird;

namespace dbxfb {

namespace {
QByteArray transactionParameters(const dbx::ConnectParams& params)
{
    QByteArray tpb;
    tpb.append(char(isc_tpb_version3));
    tpb.append(char(params.readOnly ? isc_tpb_read : isc_tpb_write));
    if (params.isolation == dbx::Isolation::ReadCommitted) {
        tpb.append(char(isc_tpb_read_committed));
        tpb.append(char(isc_tpb_rec_version));
    } else {
        tpb.append(char(isc_tpb_concurrency));
    }
    tpb.append(char(params.waitOnLocks ? isc_tpb_wait : isc_tpb_nowait));
    if (params.waitOnLocks && params.lockTimeout > 0) {
        // A clump of four bytes, least significant first.
        tpb.append(char(isc_tpb_lock_timeout));
        tpb.append(char(4));
        for (int shift = 0; shift < 32; shift += 8)
            tpb.append(char((static_cast<quint32>(params.lockTimeout) >> shift) & 0xFF));
    }
    return tpb;
}

// The name the engine knows a character set by.
const char* charSetName(dbx::CharSet charSet)
{
    switch (charSet) {
    case dbx::CharSet::Win1252: return "WIN1252";
    }
    return "WIN1252";
}

// The engine's setting for the page cache of `params.database` that makes
// it hold the whole database within the budget; empty when the engine's own
// default stands (a server, no budget, a cache that would not be larger).
// The first attachment of the process to a database sets its cache; a page
// cache set in the database's header takes precedence in the engine.
QByteArray pageCacheSetting(const FbClient& client, const dbx::ConnectParams& params)
{
    int pageSize = 0;
    qint64 pages = 0;
    if (params.pageCacheBudget <= 0 || !IsLocalDatabase(params.database) ||
        !DatabaseFilePages(params.database, pageSize, pages))
        return {};
    // Not set in the configuration (-1), the engine's default is that of
    // its server mode: 2048 pages for SuperServer, the embedded engine's.
    IFirebirdConf* conf = client.master->getConfigManager()->getFirebirdConf();
    const qint64 configured = conf->asInteger(conf->getKey("DefaultDbCachePages"));
    conf->release();
    const qint64 engineDefault = configured > 0 ? configured : 2048;
    const qint64 buffers = PageCacheBuffers(pages, pageSize, params.pageCacheBudget, engineDefault);
    return buffers > engineDefault ? "DefaultDbCachePages=" + QByteArray::number(buffers) : QByteArray();
}

}  // namespace

FbConnection::~FbConnection()
{
    close();
}

bool FbConnection::open(const dbx::ConnectParams& params, dbx::DbxError& error)
{
    return attach(params, 0, false, error);
}

bool FbConnection::create(const dbx::ConnectParams& params, int pageSize, dbx::DbxError& error)
{
    return attach(params, pageSize, true, error);
}

bool FbConnection::attach(const dbx::ConnectParams& params, int pageSize, bool createNew, dbx::DbxError& error)
{
    close();
    aborted_ = false;
    client_ = loadClient(params.clientLibrary, error);
    if (!client_)
        return false;

    std::unique_ptr<IXpbBuilder, void (*)(IXpbBuilder*)> dpb(nullptr, [](IXpbBuilder* b) { b->dispose(); });
    const bool attached = guarded(*client_, error, [&](ThrowStatusWrapper& status) {
        dpb.reset(client_->util->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0));
        dpb->insertTag(&status, isc_dpb_utf8_filename);
        if (!params.userName.isEmpty())
            dpb->insertString(&status, isc_dpb_user_name, params.userName.toUtf8().constData());
        if (!params.password.isEmpty())
            dpb->insertString(&status, isc_dpb_password, params.password.toUtf8().constData());
        if (!params.roleName.isEmpty())
            dpb->insertString(&status, isc_dpb_sql_role_name, params.roleName.toUtf8().constData());
        dpb->insertString(&status, isc_dpb_lc_ctype, charSetName(params.charSet));
        dpb->insertInt(&status, isc_dpb_sql_dialect, params.sqlDialect);
        if (params.connectTimeout > 0)
            dpb->insertInt(&status, isc_dpb_connect_timeout, params.connectTimeout);
        if (const QByteArray cache = createNew ? QByteArray() : pageCacheSetting(*client_, params); !cache.isEmpty())
            dpb->insertString(&status, isc_dpb_config, cache.constData());
        if (createNew) {
            if (pageSize > 0)
                dpb->insertInt(&status, isc_dpb_page_size, pageSize);
            dpb->insertString(&status, isc_dpb_set_db_charset, charSetName(params.charSet));
        }
        const QByteArray path = params.database.toUtf8();
        const unsigned length = dpb->getBufferLength(&status);
        const unsigned char* buffer = dpb->getBuffer(&status);
        attachment_.reset(createNew ? client_->provider->createDatabase(&status, path.constData(), length, buffer)
                                    : client_->provider->attachDatabase(&status, path.constData(), length, buffer));
    });
    if (!attached)
        return false;
    tpb_ = transactionParameters(params);
    dialect_ = static_cast<unsigned>(params.sqlDialect);
    return true;
}

void FbConnection::close()
{
    if (!client_)
        return;
    if (aborted_) {
        // Nothing reaches the server any more; it rolls back and detaches
        // the connection's work itself once it sees the connection gone.
        transaction_.drop();
        attachment_.reset();
        return;
    }
    // A cancel asked for while nothing ran stays pending on the attachment:
    // it must not stop the rollback and the detach that end the work.
    cancelOption(fb_cancel_disable);
    transaction_.end(false);
    // Gone either way (a lost server, open cursors): a failed detach releases.
    endQuietly(*client_, attachment_, [](IAttachment* a, ThrowStatusWrapper* status) { a->detach(status); });
}

void FbConnection::cancel()
{
    if (!aborted_)
        cancelOption(fb_cancel_raise);
}

void FbConnection::abort()
{
    if (!aborted_.exchange(true))
        cancelOption(fb_cancel_abort);
}

void FbConnection::cancelOption(int option)
{
    if (!client_ || attachment_ == nullptr)
        return;
    dbx::DbxError ignored;  // nothing running, or already ended: nothing to stop
    guarded(*client_, ignored, [&](ThrowStatusWrapper& status) { attachment_->cancelOperation(&status, option); });
}

FbTransaction FbConnection::beginTransaction(ThrowStatusWrapper& status)
{
    return FbTransaction(*client_,
                         attachment_->startTransaction(&status, static_cast<unsigned>(tpb_.size()),
                                                       reinterpret_cast<const unsigned char*>(tpb_.constData())));
}

bool FbConnection::checkOpen(dbx::DbxError& error) const
{
    if (!attachment_)
        error.set(QStringLiteral("The connection is closed"));
    return attachment_ != nullptr;
}

bool FbConnection::startTransaction(dbx::DbxError& error)
{
    if (!checkOpen(error))
        return false;
    if (transaction_) {
        error.set(QStringLiteral("A transaction is already active"));
        return false;
    }
    return guarded(*client_, error, [&](ThrowStatusWrapper& status) { transaction_ = beginTransaction(status); });
}

bool FbConnection::commit(dbx::DbxError& error)
{
    if (!transaction_)
        return true;
    // A failed commit leaves the transaction active, so it can be rolled back.
    return guarded(*client_, error, [&](ThrowStatusWrapper& status) { transaction_.commit(status); });
}

bool FbConnection::rollback(dbx::DbxError& error)
{
    if (!transaction_)
        return true;
    if (aborted_) {
        transaction_.drop();  // rolled back by the server with the connection
        return true;
    }
    // A rollback ends work and is never cancelled: a cancel left pending on
    // the attachment, or one coming while it runs, is dropped.
    cancelOption(fb_cancel_disable);
    const bool ok = guarded(*client_, error, [&](ThrowStatusWrapper& status) { transaction_.rollback(status); });
    cancelOption(fb_cancel_enable);
    transaction_.drop();  // ended either way
    return ok;
}

FbRef<IStatement> FbConnection::prepare(ThrowStatusWrapper& status, ITransaction* transaction, const QString& sql)
{
    // The statement text travels in the connection's character set.
    const QByteArray text = toWin1252(sql);
    return FbRef<IStatement>(attachment_->prepare(&status, transaction, static_cast<unsigned>(text.size()),
                                                  text.constData(), dialect_, IStatement::PREPARE_PREFETCH_METADATA));
}

std::unique_ptr<dbx::ICursor> FbConnection::openCursor(const QString& sql, const dbx::Row& parameters,
                                                       dbx::DbxError& error)
{
    if (!checkOpen(error))
        return nullptr;
    std::unique_ptr<dbx::ICursor> cursor;
    guarded(*client_, error, [&](ThrowStatusWrapper& status) {
        FbTransaction own;
        if (!transaction_)
            own = beginTransaction(status);
        ITransaction* transaction = own ? own.get() : transaction_.get();
        FbRef<IStatement> statement = prepare(status, transaction, sql);
        if (!(statement->getFlags(&status) & IStatement::FLAG_HAS_CURSOR)) {
            error.set(QStringLiteral("The statement does not return rows"));
            return;
        }
        TextParameters input(status, statement.get(), parameters);
        if (!input.fill(parameters, error))
            return;
        FbRef<IMessageMetadata> metadata(statement->getOutputMetadata(&status));
        FbRef<IResultSet> resultSet(
            input.count() ? statement->openCursor(&status, transaction, input.layout(), input.data(), metadata.get(), 0)
                          : statement->openCursor(&status, transaction, nullptr, nullptr, metadata.get(), 0));
        cursor = std::make_unique<FbCursor>(*this, std::move(statement), std::move(resultSet), std::move(metadata),
                                            transaction, std::move(own));
    });
    return cursor;
}

bool FbConnection::execute(const QString& sql, qint64* rowsAffected, dbx::DbxError& error)
{
    if (!checkOpen(error))
        return false;
    return runInTransaction(error, [&](ThrowStatusWrapper& status, ITransaction* transaction) {
        FbRef<IStatement> statement = prepare(status, transaction, sql);
        statement->execute(&status, transaction, nullptr, nullptr, nullptr, nullptr);
        if (rowsAffected)
            *rowsAffected = static_cast<qint64>(statement->getAffectedRecords(&status));
        statement->free(&status);
        (void)statement.release();  // free released it
    });
}

std::unique_ptr<dbx::IStatement> FbConnection::prepareStatement(const QString& sql, dbx::DbxError& error)
{
    if (!checkOpen(error))
        return nullptr;
    std::unique_ptr<FbStatement> prepared;
    const bool ok = runInTransaction(error, [&](ThrowStatusWrapper& status, ITransaction* transaction) {
        prepared = std::make_unique<FbStatement>(*this, prepare(status, transaction, sql), status);
    });
    if (!ok)
        return nullptr;
    return prepared;
}

}  // namespace dbxfb
