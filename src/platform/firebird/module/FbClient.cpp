#include "FbClient.h"

#include <dlfcn.h>
#include <QStringList>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>

namespace dbxfb {

namespace {

std::mutex loadedMutex;
// Freed at exit; the libraries themselves are never unloaded.
std::map<QString, std::unique_ptr<FbClient>> loaded;

// Milliseconds the engine gives its attachments to end at the shutdown.
constexpr unsigned kShutdownTimeoutMs = 5000;

// The client library shuts itself down on SIGINT and SIGTERM: its signal
// handlers wake a thread of its own that runs fb_shutdown, at whatever
// moment the program is then in, its exit handlers included. The program
// ends on those signals in its own way and shuts the client down itself
// (shutdownClients), so a shutdown for a signal is refused.
int refuseShutdownOnSignal(const int reason, const int, void*)
{
    return reason == fb_shutrsn_signal ? 1 : 0;
}

// The file or folder a status vector says the operating system refused the
// engine: the file of an I/O error (the database, a lock file) or the folder
// of a failed system call (the lock folder) when the system's error is a
// denied access, or the database the engine may not write.
QString deniedPath(const intptr_t* vector)
{
    struct Entry {
        intptr_t code = 0;
        QStringList texts;
        int osError = 0;
    };
    QList<Entry> entries;  // each error code with the arguments that follow it
    for (const intptr_t* p = vector; p && *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        if (kind == isc_arg_gds) {
            entries.append(Entry{*p++, {}, 0});
            continue;
        }
        Entry* last = entries.isEmpty() ? nullptr : &entries.last();
        if (kind == isc_arg_cstring) {
            const auto length = static_cast<qsizetype>(*p++);
            const char* text = reinterpret_cast<const char*>(*p++);
            if (last)
                last->texts << QString::fromLocal8Bit(text, length);
        } else if (kind == isc_arg_string || kind == isc_arg_interpreted || kind == isc_arg_sql_state) {
            const char* text = reinterpret_cast<const char*>(*p++);
            if (last)
                last->texts << QString::fromLocal8Bit(text);
        } else {
            const intptr_t value = *p++;
            if (kind == isc_arg_unix && last)
                last->osError = static_cast<int>(value);
        }
    }
    const auto denied = [](int osError) { return osError == EACCES || osError == EPERM; };
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const int osError = entry.osError ? entry.osError : (i + 1 < entries.size() ? entries[i + 1].osError : 0);
        // I/O error during "open" operation for file F; Error while trying
        // to open file; Permission denied.
        if (entry.code == isc_io_error && entry.texts.size() >= 2 && denied(osError))
            return entry.texts[1];
        // operating system directive access failed; Permission denied; F.
        if (entry.code == isc_sys_request && denied(osError) && i + 1 < entries.size() &&
            entries[i + 1].code == isc_random && !entries[i + 1].texts.isEmpty())
            return entries[i + 1].texts[0];
        // no permission for read-write access to database F.
        if (entry.code == isc_no_priv && entry.texts.size() >= 3 && entry.texts[1] == QLatin1String("database"))
            return entry.texts[2];
    }
    return {};
}

}  // namespace

FbClient* loadClient(const QString& library, dbx::DbxError& error)
{
    std::lock_guard<std::mutex> lock(loadedMutex);

    if (const auto it = loaded.find(library); it != loaded.end())
        return it->second.get();

    const QByteArray name = library.toLocal8Bit();
    void* handle = dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error.set(QStringLiteral("Unable to load the database client library %1: %2")
                      .arg(library, QString::fromLocal8Bit(why ? why : "unknown error")));
        return nullptr;
    }
    using MasterFunction = Firebird::IMaster* (*)();
    auto getMaster = reinterpret_cast<MasterFunction>(dlsym(handle, "fb_get_master_interface"));
    if (!getMaster) {
        error.set(QStringLiteral("The library %1 has no entry point fb_get_master_interface").arg(library));
        dlclose(handle);
        return nullptr;
    }
    using ShutdownCallback = ISC_STATUS (*)(ISC_STATUS*, FB_SHUTDOWN_CALLBACK, const int, void*);
    if (auto addCallback = reinterpret_cast<ShutdownCallback>(dlsym(handle, "fb_shutdown_callback"))) {
        ISC_STATUS_ARRAY status{};
        addCallback(status, refuseShutdownOnSignal, fb_shut_confirmation, nullptr);
    }
    auto client = std::make_unique<FbClient>();
    client->master = getMaster();
    client->util = client->master->getUtilInterface();
    client->provider = client->master->getDispatcher();
    client->sqlcode = reinterpret_cast<ISC_LONG (*)(const ISC_STATUS*)>(dlsym(handle, "isc_sqlcode"));
    return loaded.emplace(library, std::move(client)).first->second.get();
}

void shutdownClients()
{
    std::lock_guard<std::mutex> lock(loadedMutex);
    for (const auto& entry : loaded) {
        FbClient& client = *entry.second;
        dbx::DbxError ignored;  // nothing is left to report it to
        guarded(client, ignored, [&](Firebird::ThrowStatusWrapper& status) {
            client.provider->shutdown(&status, kShutdownTimeoutMs, fb_shutrsn_app_stopped);
        });
    }
}

void setError(const FbClient& client, Firebird::IStatus* status, dbx::DbxError& error)
{
    char buffer[4096];
    const unsigned length = client.util->formatStatus(buffer, sizeof buffer - 1, status);
    QString text = QString::fromLocal8Bit(buffer, static_cast<qsizetype>(qMin<unsigned>(length, sizeof buffer - 1)));
    const intptr_t* vector = status->getErrors();
    const int gds = (vector && vector[0] == isc_arg_gds) ? static_cast<int>(vector[1]) : 0;
    int sql = 0;
    if (client.sqlcode && vector)
        sql = client.sqlcode(reinterpret_cast<const ISC_STATUS*>(vector));
    error.set(text.trimmed(), sql, gds);
    error.deniedPath = deniedPath(vector);
}

}  // namespace dbxfb
