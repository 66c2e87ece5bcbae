#include "FbConnection.h"

#include "FbCursor.h"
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

// The statement text travels in the connection's character set.
QByteArray sqlBytes(const QString& sql)
{
    return toWin1252(sql);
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

    ThrowStatusWrapper status(client_->master->getStatus());
    IXpbBuilder* dpb = nullptr;
    try {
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
        if (createNew) {
            if (pageSize > 0)
                dpb->insertInt(&status, isc_dpb_page_size, pageSize);
            if (!params.charSet.isEmpty())
                dpb->insertString(&status, isc_dpb_set_db_charset, params.charSet.toLatin1().constData());
        }
        const QByteArray path = params.database.toUtf8();
        if (createNew)
            attachment_ = client_->provider->createDatabase(&status, path.constData(), dpb->getBufferLength(&status),
                                                            dpb->getBuffer(&status));
        else
            attachment_ = client_->provider->attachDatabase(&status, path.constData(), dpb->getBufferLength(&status),
                                                            dpb->getBuffer(&status));
        dpb->dispose();
        dpb = nullptr;
    } catch (const FbException& e) {
        setError(*client_, e.getStatus(), error);
        if (dpb)
            dpb->dispose();
        attachment_ = nullptr;
    }
    status.dispose();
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
    ThrowStatusWrapper status(client_->master->getStatus());
    if (transaction_) {
        try {
            transaction_->rollback(&status);
        } catch (const FbException&) {
            transaction_->release();
        }
        transaction_ = nullptr;
    }
    if (attachment_) {
        try {
            attachment_->detach(&status);
        } catch (const FbException&) {
            // The attachment is gone either way (lost server, open cursors).
            attachment_->release();
        }
        attachment_ = nullptr;
    }
    status.dispose();
}

ITransaction* FbConnection::beginTransaction(ThrowStatusWrapper& status)
{
    return attachment_->startTransaction(&status, static_cast<unsigned>(tpb_.size()),
                                         reinterpret_cast<const unsigned char*>(tpb_.constData()));
}

bool FbConnection::startTransaction(dbx::DbxError& error)
{
    if (!attachment_) {
        error.set(QStringLiteral("The connection is closed"));
        return false;
    }
    if (transaction_) {
        error.set(QStringLiteral("A transaction is already active"));
        return false;
    }
    ThrowStatusWrapper status(client_->master->getStatus());
    bool ok = true;
    try {
        transaction_ = beginTransaction(status);
    } catch (const FbException& e) {
        setError(*client_, e.getStatus(), error);
        ok = false;
    }
    status.dispose();
    return ok;
}

bool FbConnection::commit(dbx::DbxError& error)
{
    if (!transaction_)
        return true;
    ThrowStatusWrapper status(client_->master->getStatus());
    bool ok = true;
    try {
        transaction_->commit(&status);  // commit releases the interface
        transaction_ = nullptr;
    } catch (const FbException& e) {
        setError(*client_, e.getStatus(), error);
        ok = false;
    }
    status.dispose();
    return ok;
}

bool FbConnection::rollback(dbx::DbxError& error)
{
    if (!transaction_)
        return true;
    ThrowStatusWrapper status(client_->master->getStatus());
    bool ok = true;
    try {
        transaction_->rollback(&status);
    } catch (const FbException& e) {
        setError(*client_, e.getStatus(), error);
        transaction_->release();
        ok = false;
    }
    transaction_ = nullptr;
    status.dispose();
    return ok;
}

dbx::ICursor* FbConnection::openCursor(const QString& sql, dbx::DbxError& error)
{
    if (!attachment_) {
        error.set(QStringLiteral("The connection is closed"));
        return nullptr;
    }
    ThrowStatusWrapper status(client_->master->getStatus());
    ITransaction* transaction = transaction_;
    const bool own = transaction == nullptr;
    IStatement* statement = nullptr;
    IMessageMetadata* metadata = nullptr;
    dbx::ICursor* cursor = nullptr;
    try {
        if (own)
            transaction = beginTransaction(status);
        const QByteArray text = sqlBytes(sql);
        statement = attachment_->prepare(&status, transaction, static_cast<unsigned>(text.size()), text.constData(),
                                         dialect_, IStatement::PREPARE_PREFETCH_METADATA);
        if (!(statement->getFlags(&status) & IStatement::FLAG_HAS_CURSOR))
            throw QStringLiteral("The statement does not return rows");
        metadata = statement->getOutputMetadata(&status);
        IResultSet* resultSet = statement->openCursor(&status, transaction, nullptr, nullptr, metadata, 0);
        cursor = new FbCursor(*this, statement, resultSet, metadata, transaction, own);
    } catch (const FbException& e) {
        setError(*client_, e.getStatus(), error);
    } catch (const QString& message) {
        error.set(message);
    }
    if (!cursor) {
        if (metadata)
            metadata->release();
        if (statement)
            statement->release();
        if (own && transaction) {
            try {
                transaction->rollback(&status);
            } catch (const FbException&) {
                transaction->release();
            }
        }
    }
    status.dispose();
    return cursor;
}

bool FbConnection::execute(const QString& sql, qint64* rowsAffected, dbx::DbxError& error)
{
    if (!attachment_) {
        error.set(QStringLiteral("The connection is closed"));
        return false;
    }
    ThrowStatusWrapper status(client_->master->getStatus());
    ITransaction* transaction = transaction_;
    const bool own = transaction == nullptr;
    IStatement* statement = nullptr;
    bool ok = false;
    try {
        if (own)
            transaction = beginTransaction(status);
        const QByteArray text = sqlBytes(sql);
        statement = attachment_->prepare(&status, transaction, static_cast<unsigned>(text.size()), text.constData(),
                                         dialect_, IStatement::PREPARE_PREFETCH_METADATA);
        statement->execute(&status, transaction, nullptr, nullptr, nullptr, nullptr);
        if (rowsAffected)
            *rowsAffected = static_cast<qint64>(statement->getAffectedRecords(&status));
        statement->free(&status);
        statement = nullptr;
        if (own) {
            transaction->commit(&status);
            transaction = nullptr;
        }
        ok = true;
    } catch (const FbException& e) {
        setError(*client_, e.getStatus(), error);
    }
    if (statement)
        statement->release();
    if (own && transaction) {
        try {
            transaction->rollback(&status);
        } catch (const FbException&) {
            transaction->release();
        }
    }
    status.dispose();
    return ok;
}

}  // namespace dbxfb
