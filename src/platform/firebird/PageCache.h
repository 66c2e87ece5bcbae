#pragma once
// The page cache an attachment through the embedded engine asks for: the
// whole database when the budget allows, so that a print's reads, on one
// attachment or several, find their pages in memory after the first read.
// The budget is a quarter of the machine's physical memory. The engine's own
// default is never lowered. Through a server the server's cache stands.

#include <QString>
#include <QtGlobal>

// Pages of the cache for a database of `databasePages` pages of `pageSize`
// bytes, within `budgetBytes`, never below `engineDefault` pages.
qint64 PageCacheBuffers(qint64 databasePages, int pageSize, qint64 budgetBytes, qint64 engineDefault);

// Bytes the page cache may take: a quarter of the physical memory, or what
// SetPageCacheBudget set.
qint64 PageCacheBudget();
// Sets the budget in bytes (the benchmark shows a smaller machine); 0: a
// quarter of the physical memory again.
void SetPageCacheBudget(qint64 bytes);

// True when `database` names a file the embedded engine opens (no host).
bool IsLocalDatabase(const QString& database);

// The page size and page count of the database file at `path`, read from
// its header page and its size; false when it is no database file.
bool DatabaseFilePages(const QString& path, int& pageSize, qint64& pages);
