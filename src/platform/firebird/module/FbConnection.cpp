#include "FbConnection.h"

#include "FbCursor.h"
#include "FbStatement.h"

#include <memory>
#include "firebird/Win1252.h"

using namespace Firebird;

namespace dbxfb {

namespace {
QByteArray transactionParameters(const dbx::ConnectParams& params)
{
    QByteArray tpb;
    tpb.append(char(isc_tpb_version3));
    tpb.append(char(isc_tpb_write));
    if (params.readCommitted) {
        tpb.append(char(isc_tpb_read_committed));
        tpb.append(char(isc_tpb_rec_version));
    } else {
        tpb.append(char(isc_tpb_concurrency));
    }
    tpb.append(char(params.waitOnLocks ? isc_tpb_wait : isc_tpb_nowait));
    return tpb;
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
    client_ = loadClient(params.clientLibrary, error);
    if (!client_)
        return false;

    IXpbBuilder* dpb = nullptr;
    guarded(*client_, error, [&](ThrowStatusWrapper& status) {
        dpb = client_->util->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertTag(&status, isc_dpb_utf8_filename);
        if (!params.userName.isEmpty())
            dpb->insertString(&status, isc_dpb_user_name, params.userName.toUtf8().constData());
        if (!params.password.isEmpty())
            dpb->insertString(&status, isc_dpb_password, params.password.toUtf8().constData());
        if (!params.roleName.isEmpty())
            dpb->insertString(&status, isc_dpb_sql_role_name, params.roleName.toUtf8().constData());
        if (!params.charSet.isEmpty())
            dpb->insertString(&status, isc_dpb_lc_ctype, params.charSet.toLatin1().constData());
        dpb->insertInt(&status, isc_dpb_sql_dialect, params.sqlDialect);
        if (params.connectTimeout > 0)
            dpb->insertInt(&status, isc_dpb_connect_timeout, params.connectTimeout);
        if (createNew) {
            if (pageSize > 0)
                dpb->insertInt(&status, isc_dpb_page_size, pageSize);
            if (!params.charSet.isEmpty())
                dpb->insertString(&status, isc_dpb_set_db_charset, params.charSet.toLatin1().constData());
        }
        const QByteArray path = params.database.toUtf8();
        const unsigned length = dpb->getBufferLength(&status);
        const unsigned char* buffer = dpb->getBuffer(&status);
        attachment_ = createNew ? client_->provider->createDatabase(&status, path.constData(), length, buffer)
                                : client_->provider->attachDatabase(&status, path.constData(), length, buffer);
    });
    if (dpb)
        dpb->dispose();
    if (!attachment_)
        return false;
    tpb_ = transactionParameters(params);
    dialect_ = static_cast<unsigned>(params.sqlDialect);
    return true;
}

void FbConnection::close()
{
    if (!client_)
        return;
    endQuietly(*client_, transaction_, false);
    if (attachment_) {
        dbx::DbxError ignored;
        if (!guarded(*client_, ignored, [&](ThrowStatusWrapper& status) { attachment_->detach(&status); }))
            attachment_->release();  // gone either way (lost server, open cursors)
        attachment_ = nullptr;
    }
}

ITransaction* FbConnection::beginTransaction(ThrowStatusWrapper& status)
{
    return attachment_->startTransaction(&status, static_cast<unsigned>(tpb_.size()),
                                         reinterpret_cast<const unsigned char*>(tpb_.constData()));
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
    return guarded(*client_, error, [&](ThrowStatusWrapper& status) {
        transaction_->commit(&status);  // commit releases the interface
        transaction_ = nullptr;
    });
}

bool FbConnection::rollback(dbx::DbxError& error)
{
    if (!transaction_)
        return true;
    const bool ok = guarded(*client_, error, [&](ThrowStatusWrapper& status) {
        transaction_->rollback(&status);
        transaction_ = nullptr;
    });
    if (transaction_) {
        transaction_->release();
        transaction_ = nullptr;
    }
    return ok;
}

IStatement* FbConnection::prepare(ThrowStatusWrapper& status, ITransaction* transaction, const QString& sql)
{
    // The statement text travels in the connection's character set.
    const QByteArray text = toWin1252(sql);
    return attachment_->prepare(&status, transaction, static_cast<unsigned>(text.size()), text.constData(),
                                dialect_, IStatement::PREPARE_PREFETCH_METADATA);
}

dbx::ICursor* FbConnection::openCursor(const QString& sql, const dbx::Row& parameters, dbx::DbxError& error)
{
    if (!checkOpen(error))
        return nullptr;
    ITransaction* transaction = transaction_;
    const bool own = transaction == nullptr;
    IStatement* statement = nullptr;
    IMessageMetadata* metadata = nullptr;
    dbx::ICursor* cursor = nullptr;
    guarded(*client_, error, [&](ThrowStatusWrapper& status) {
        if (own)
            transaction = beginTransaction(status);
        statement = prepare(status, transaction, sql);
        if (!(statement->getFlags(&status) & IStatement::FLAG_HAS_CURSOR)) {
            error.set(QStringLiteral("The statement does not return rows"));
            return;
        }
        TextParameters input(status, statement, parameters);
        if (!input.fill(parameters, error))
            return;
        metadata = statement->getOutputMetadata(&status);
        IResultSet* resultSet =
            input.count() ? statement->openCursor(&status, transaction, input.layout(), input.data(), metadata, 0)
                          : statement->openCursor(&status, transaction, nullptr, nullptr, metadata, 0);
        cursor = new FbCursor(*this, statement, resultSet, metadata, transaction, own);
    });
    if (!cursor) {
        if (metadata)
            metadata->release();
        if (statement)
            statement->release();
        if (own)
            endQuietly(*client_, transaction, false);
    }
    return cursor;
}

bool FbConnection::execute(const QString& sql, qint64* rowsAffected, dbx::DbxError& error)
{
    if (!checkOpen(error))
        return false;
    IStatement* statement = nullptr;
    const bool ok = runInTransaction(error, [&](ThrowStatusWrapper& status, ITransaction* transaction) {
        statement = prepare(status, transaction, sql);
        statement->execute(&status, transaction, nullptr, nullptr, nullptr, nullptr);
        if (rowsAffected)
            *rowsAffected = static_cast<qint64>(statement->getAffectedRecords(&status));
        statement->free(&status);
        statement = nullptr;
    });
    if (statement)
        statement->release();
    return ok;
}

dbx::IStatement* FbConnection::prepareStatement(const QString& sql, dbx::DbxError& error)
{
    if (!checkOpen(error))
        return nullptr;
    IStatement* statement = nullptr;
    std::unique_ptr<FbStatement> prepared;
    const bool ok = runInTransaction(error, [&](ThrowStatusWrapper& status, ITransaction* transaction) {
        statement = prepare(status, transaction, sql);
        prepared = std::make_unique<FbStatement>(*this, statement, status);
        statement = nullptr;
    });
    if (statement)
        statement->release();
    return ok ? prepared.release() : nullptr;
}

}  // namespace dbxfb
