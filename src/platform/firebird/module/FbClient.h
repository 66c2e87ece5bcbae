#pragma once
// The Firebird client library, loaded by name at run time, and the small
// owners of the interfaces the driver takes from it. The library stays loaded
// for the life of the process: an engine must never be unloaded while it may
// still hold attachments or threads.

#include <firebird/Interface.h>

#include <memory>
#include <utility>

#include "firebird/DbxInterface.h"

namespace dbxfb {

struct FbClient {
    Firebird::IMaster* master = nullptr;
    Firebird::IUtil* util = nullptr;
    Firebird::IProvider* provider = nullptr;
    ISC_LONG (*sqlcode)(const ISC_STATUS*) = nullptr;  // optional
};

// Loads (once per name) the client library and answers its interfaces, or
// null with `error` set.
FbClient* loadClient(const QString& library, dbx::DbxError& error);

// Shuts every loaded client library down (fb_shutdown), on the calling
// thread; the program's last use of the database.
void shutdownClients();

// Copies the error of a failed Firebird call into `error`.
void setError(const FbClient& client, Firebird::IStatus* status, dbx::DbxError& error);

// A status of `client` for the calls of one scope, disposed when the scope
// ends, also by an exception.
class FbStatus {
public:
    explicit FbStatus(const FbClient& client) : wrapper_(client.master->getStatus()) {}
    ~FbStatus() { wrapper_.dispose(); }
    FbStatus(const FbStatus&) = delete;
    FbStatus& operator=(const FbStatus&) = delete;
    Firebird::ThrowStatusWrapper& operator*() { return wrapper_; }

private:
    Firebird::ThrowStatusWrapper wrapper_;
};

// Runs `body` with a status of `client`; a Firebird error lands in `error`
// and makes the answer false.
template <typename Body>
bool guarded(const FbClient& client, dbx::DbxError& error, Body&& body)
{
    FbStatus status(client);
    try {
        body(*status);
        return true;
    } catch (const Firebird::FbException& e) {
        setError(client, e.getStatus(), error);
        return false;
    }
}

// Owns one reference to a Firebird interface (statement, result set,
// metadata, blob, builder, attachment): released when the owner goes.
struct FbRelease {
    template <typename T>
    void operator()(T* object) const
    {
        object->release();
    }
};
template <typename T>
using FbRef = std::unique_ptr<T, FbRelease>;

// Ends `object` with `call` (close, free, detach: calls that release the
// interface when they succeed) on a way out where nothing more can be
// reported. When the call fails the interface is released all the same.
template <typename T, typename Call>
void endQuietly(const FbClient& client, FbRef<T>& object, Call&& call)
{
    if (!object)
        return;
    dbx::DbxError ignored;
    if (guarded(client, ignored, [&](Firebird::ThrowStatusWrapper& status) { call(object.get(), &status); }))
        (void)object.release();  // the call released it
    object.reset();
}

// A transaction the driver started. commit() and rollback() end it (a failed
// commit leaves it active, so that it can be rolled back); when the owner
// goes with the transaction still active, it is rolled back quietly.
class FbTransaction {
public:
    FbTransaction() = default;
    FbTransaction(const FbClient& client, Firebird::ITransaction* transaction)
        : client_(&client), transaction_(transaction)
    {
    }
    ~FbTransaction() { end(false); }
    FbTransaction(FbTransaction&& other) noexcept : client_(other.client_), transaction_(std::move(other.transaction_))
    {
    }
    FbTransaction& operator=(FbTransaction&& other) noexcept
    {
        end(false);
        client_ = other.client_;
        transaction_ = std::move(other.transaction_);
        return *this;
    }

    Firebird::ITransaction* get() const { return transaction_.get(); }
    explicit operator bool() const { return transaction_ != nullptr; }

    // Throw FbException on failure.
    void commit(Firebird::ThrowStatusWrapper& status)
    {
        transaction_->commit(&status);
        (void)transaction_.release();  // commit released it
    }
    void rollback(Firebird::ThrowStatusWrapper& status)
    {
        transaction_->rollback(&status);
        (void)transaction_.release();
    }
    // Lets the interface go without ending it (after a failed rollback).
    void drop() { transaction_.reset(); }
    // Ends it where nothing more can be reported; never throws.
    void end(bool commit)
    {
        if (!transaction_)
            return;
        endQuietly(*client_, transaction_, [commit](Firebird::ITransaction* t, Firebird::ThrowStatusWrapper* status) {
            commit ? t->commit(status) : t->rollback(status);
        });
    }

private:
    const FbClient* client_ = nullptr;
    FbRef<Firebird::ITransaction> transaction_;
};

}  // namespace dbxfb
