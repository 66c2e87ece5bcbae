#pragma once
// The hidden files a commit makes beside a target: the temporary file that
// becomes the new one and the second name that keeps the old one until the
// commit is through, ".<name>.korv-XXXXXX.tmp" and ".<name>.korv-XXXXXX.old".

#include <sys/types.h>
#include <QByteArray>
#include <QString>

namespace files {

constexpr int kRandomLength = 6;

// The hidden name beside `path` for `random` (kRandomLength letters) and
// `kind` ("tmp" or "old").
QByteArray sideName(const QString& path, const QByteArray& random, const char* kind);

// Creates a new hidden file of `kind` beside `path` as open() creates a
// file with `mode`: the umask (or the folder's default ACL) and the group of
// a setgid folder apply. Answers its descriptor, open for writing, and its
// name in `name`; -1 with errno set when it cannot be made.
int createSideFile(const QString& path, const char* kind, mode_t mode, QByteArray& name);

// Removes what a killed commit left in `folder` (to be called under the
// folder's lock): kept old files and temporary files no live program holds.
// `locks` tells whether the folder's file system has locks.
void removeLeftovers(const QString& folder, bool locks);

// Keeps the old file at `path` under a second name as well, `aside`, so that
// it can be put back; `path` itself goes on holding it. A hard link where the
// file system has them, else a copy.
QString keepAside(const QString& path, QByteArray& aside);

}  // namespace files
