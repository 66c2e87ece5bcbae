#pragma once
#include "FbClient.h"

#include <atomic>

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
    void cancel() override;
    void abort() override;

    bool startTransaction(dbx::DbxError& error) override;
    bool commit(dbx::DbxError& error) override;
    bool rollback(dbx::DbxError& error) override;
    bool inTransaction() const override { return static_cast<bool>(transaction_); }

    std::unique_ptr<dbx::ICursor> openCursor(const QString& sql, const dbx::Row& parameters,
                                             dbx::DbxError& error) override;
    bool execute(const QString& sql, qint64* rowsAffected, dbx::DbxError& error) override;
    std::unique_ptr<dbx::IStatement> prepareStatement(const QString& sql, dbx::DbxError& error) override;

    // Runs body(status, transaction) in the explicit transaction, or in one
    // of its own that is committed when the body succeeds and rolled back
    // when it fails. A Firebird error lands in `error` and answers false.
    template <typename Body>
    bool runInTransaction(dbx::DbxError& error, Body&& body)
    {
        FbTransaction own;
        return guarded(*client_, error, [&](Firebird::ThrowStatusWrapper& status) {
            if (!transaction_)
                own = beginTransaction(status);
            body(status, own ? own.get() : transaction_.get());
            if (own)
                own.commit(status);
        });
    }

    // Used by the cursor and the prepared statement.
    bool checkOpen(dbx::DbxError& error) const;  // false, with the error set, when closed
    FbTransaction beginTransaction(Firebird::ThrowStatusWrapper& status);
    Firebird::IAttachment* attachment() const { return attachment_.get(); }
    FbClient* client() const { return client_; }
    // Whether abort() closed the connection: nothing more goes to the server.
    bool aborted() const { return aborted_.load(); }

private:
    void cancelOption(int option);  // fb_cancel_raise, _abort, _disable or _enable; errors ignored
    bool attach(const dbx::ConnectParams& params, int pageSize, bool createNew, dbx::DbxError& error);
    FbRef<Firebird::IStatement> prepare(Firebird::ThrowStatusWrapper& status, Firebird::ITransaction* transaction,
                                        const QString& sql);

    FbClient* client_ = nullptr;
    FbRef<Firebird::IAttachment> attachment_;
    FbTransaction transaction_;  // explicit transaction, if any
    QByteArray tpb_;
    unsigned dialect_ = 3;
    std::atomic<bool> aborted_{false};
};

}  // namespace dbxfb
