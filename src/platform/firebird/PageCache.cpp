#include "PageCache.h"

#include <unistd.h>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

std::atomic<qint64> budgetSet{0};

qint64 physicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && size > 0 ? static_cast<qint64>(pages) * size : 0;
}

}  // namespace

qint64 PageCacheBuffers(qint64 databasePages, int pageSize, qint64 budgetBytes, qint64 engineDefault)
{
    if (pageSize <= 0 || databasePages <= 0 || budgetBytes <= 0)
        return engineDefault;
    return std::max(engineDefault, std::min(databasePages, budgetBytes / pageSize));
}

qint64 PageCacheBudget()
{
    const qint64 set = budgetSet.load();
    return set > 0 ? set : physicalMemory() / 4;
}

void SetPageCacheBudget(qint64 bytes)
{
    budgetSet.store(std::max<qint64>(0, bytes));
}

bool IsLocalDatabase(const QString& database)
{
    // "host:path", "host/port:path" and "inet://host/path" name a server; a
    // Windows drive letter ("C:\...") is a local path.
    if (database.contains(QLatin1String("://")))
        return false;
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    return colon < 0 || (colon == 1 && database.at(0).isLetter());
}

bool DatabaseFilePages(const QString& path, int& pageSize, qint64& pages)
{
    // The header page starts with a page header of 16 bytes followed by the
    // page size as an unsigned 16-bit number of the machine's byte order.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(18);
    if (header.size() < 18 || header.at(0) != 1)  // page type 1: the header page
        return false;
    quint16 size = 0;
    std::memcpy(&size, header.constData() + 16, sizeof size);
    if (size < 1024 || (size & (size - 1)) != 0)
        return false;
    pageSize = size;
    pages = file.size() / size;
    return pages > 0;
}
