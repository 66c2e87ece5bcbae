#pragma once
#include <algorithm>
#include <initializer_list>

#include "DbxInterface.h"
#include "errors/ProgramError.h"

// An error of the database layer, carrying the database's own message.
class DatabaseError : public ProgramError {
public:
    explicit DatabaseError(const QString& message, int sqlCode = 0, int gdsCode = 0)
        : ProgramError(message), sqlCode_(sqlCode), gdsCode_(gdsCode)
    {
    }
    // The error a call of the driver module reported.
    explicit DatabaseError(const dbx::DbxError& error)
        : ProgramError(error.message), sqlCode_(error.sqlCode), gdsCode_(error.gdsCode), deniedPath_(error.deniedPath)
    {
    }
    int sqlCode() const { return sqlCode_; }
    int gdsCode() const { return gdsCode_; }

    // The file or folder the operating system refused the engine (the
    // database, or a lock file or the lock folder of the embedded engine),
    // or the database the engine may only read; empty for other errors.
    QString deniedPath() const { return deniedPath_; }

    // The connection to a server failed or was refused on the network:
    // isc_connect_reject, isc_network_error, isc_net_connect_err,
    // isc_net_read_err.
    bool network() const { return codeIn({335544421, 335544721, 335544722, 335544726}); }

    // The statement met a row that another transaction holds: isc_deadlock,
    // isc_lock_conflict, isc_update_conflict, isc_lock_timeout (its lock
    // wait timed out).
    bool rowLocked() const { return codeIn({335544336, 335544345, 335544451, 335544510}); }

private:
    bool codeIn(std::initializer_list<int> codes) const
    {
        return std::find(codes.begin(), codes.end(), gdsCode_) != codes.end();
    }

    int sqlCode_;
    int gdsCode_;
    QString deniedPath_;
};

// The driver module could not be loaded, or lacks its entry point: the
// module's file and the system's reason.
class DriverModuleError : public DatabaseError {
public:
    DriverModuleError(const QString& module, const QString& reason)
        : DatabaseError(QStringLiteral("Unable to load the driver module %1: %2").arg(module, reason)),
          module_(module),
          reason_(reason)
    {
    }
    QString module() const { return module_; }
    QString reason() const { return reason_; }

private:
    QString module_;
    QString reason_;
};
