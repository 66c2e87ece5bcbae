#pragma once
// The Firebird client library, loaded by name at run time. The library stays
// loaded for the life of the process: an engine must never be unloaded while
// it may still hold attachments or threads.

#include <firebird/Interface.h>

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

// Copies the error of a failed Firebird call into `error`.
void setError(const FbClient& client, Firebird::IStatus* status, dbx::DbxError& error);

// Runs `body` with a status wrapper of `client`; a Firebird error lands in
// `error` and makes the answer false.
template <typename Body>
bool guarded(const FbClient& client, dbx::DbxError& error, Body&& body)
{
    Firebird::ThrowStatusWrapper status(client.master->getStatus());
    bool ok = true;
    try {
        body(status);
    } catch (const Firebird::FbException& e) {
        setError(client, e.getStatus(), error);
        ok = false;
    }
    status.dispose();
    return ok;
}

// Ends a transaction on a way out where nothing more can be reported; when
// the call fails the interface is released all the same.
void endQuietly(const FbClient& client, Firebird::ITransaction*& transaction, bool commit);

}  // namespace dbxfb
