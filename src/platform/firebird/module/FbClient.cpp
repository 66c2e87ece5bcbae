#include "FbClient.h"

#include <QMap>
#include <dlfcn.h>
#include <mutex>

namespace dbxfb {

FbClient* loadClient(const QString& library, dbx::DbxError& error)
{
    static std::mutex mutex;
    static QMap<QString, FbClient*> loaded;
    std::lock_guard<std::mutex> lock(mutex);

    if (FbClient* client = loaded.value(library))
        return client;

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
    auto* client = new FbClient;
    client->master = getMaster();
    client->util = client->master->getUtilInterface();
    client->provider = client->master->getDispatcher();
    client->sqlcode = reinterpret_cast<ISC_LONG (*)(const ISC_STATUS*)>(dlsym(handle, "isc_sqlcode"));
    loaded.insert(library, client);
    return client;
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
