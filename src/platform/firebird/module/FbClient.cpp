#include "FbClient.h"

#include <dlfcn.h>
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
}

}  // namespace dbxfb
