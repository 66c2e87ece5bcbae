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

    dbx::ICursor* openCursor(const QString& sql, const dbx::Row& parameters, dbx::DbxError& error) override;
    bool execute(const QString& sql, qint64* rowsAffected, dbx::DbxError& error) override;
    dbx::IStatement* prepareStatement(const QString& sql, dbx::DbxError& error) override;

    // Runs body(status, transaction) in the explicit transaction, or in one
    // of its own that is committed when the body succeeds and rolled back
    // when it fails. A Firebird error lands in `error` and answers false.
    template <typename Body>
    bool runInTransaction(dbx::DbxError& error, Body&& body)
    {
        Firebird::ITransaction* transaction = transaction_;
        const bool own = transaction == nullptr;
        const bool ok = guarded(*client_, error, [&](Firebird::ThrowStatusWrapper& status) {
            if (own)
                transaction = beginTransaction(status);
            body(status, transaction);
            if (own) {
                transaction->commit(&status);  // commit releases the interface
                transaction = nullptr;
            }
        });
        if (own)
            endQuietly(*client_, transaction, false);
        return ok;
    }

    // Used by the cursor and the prepared statement.
    bool checkOpen(dbx::DbxError& error) const;  // false, with the error set, when closed
    Firebird::ITransaction* beginTransaction(Firebird::ThrowStatusWrapper& status);
    Firebird::IAttachment* attachment() const { return attachment_; }
    FbClient* client() const { return client_; }
    unsigned dialect() const { return dialect_; }

private:
    bool attach(const dbx::ConnectParams& params, int pageSize, bool createNew, dbx::DbxError& error);
    Firebird::IStatement* prepare(Firebird::ThrowStatusWrapper& status, Firebird::ITransaction* transaction,
                                  const QString& sql);

    FbClient* client_ = nullptr;
    Firebird::IAttachment* attachment_ = nullptr;
    Firebird::ITransaction* transaction_ = nullptr;  // explicit transaction, if any
    QByteArray tpb_;
    unsigned dialect_ = 3;
};

}  // namespace dbxfb
