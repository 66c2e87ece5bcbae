#pragma once
#include "FbClient.h"

namespace dbxfb {

// One attachment to a Firebird database through the OO API.
class FbConnection final : public dbx::IConnection {
public:
    FbConnection() = default;
    ~FbConnection() override;

    bool open(const dbx::ConnectParams& params, dbx::DbxError& error) override;
    bool create(const dbx::ConnectParams& params, int pageSize, dbx::DbxError& error) override;
    void close() override;
    bool isOpen() const override { return attachment_ != nullptr; }

    bool startTransaction(dbx::DbxError& error) override;
    bool commit(dbx::DbxError& error) override;
    bool rollback(dbx::DbxError& error) override;
    bool inTransaction() const override { return transaction_ != nullptr; }

    dbx::ICursor* openCursor(const QString& sql, dbx::DbxError& error) override;
    bool execute(const QString& sql, qint64* rowsAffected, dbx::DbxError& error) override;

    // Used by the cursor.
    Firebird::ITransaction* beginTransaction(Firebird::ThrowStatusWrapper& status);
    Firebird::IAttachment* attachment() const { return attachment_; }
    FbClient* client() const { return client_; }
    unsigned dialect() const { return dialect_; }

private:
    bool attach(const dbx::ConnectParams& params, int pageSize, bool createNew, dbx::DbxError& error);
    bool checkOpen(dbx::DbxError& error) const;
    Firebird::IStatement* prepare(Firebird::ThrowStatusWrapper& status, Firebird::ITransaction* transaction,
                                  const QString& sql);

    FbClient* client_ = nullptr;
    Firebird::IAttachment* attachment_ = nullptr;
    Firebird::ITransaction* transaction_ = nullptr;  // explicit transaction, if any
    QByteArray tpb_;
    unsigned dialect_ = 3;
};

}  // namespace dbxfb
