#pragma once
// Writing one file whole: through a file set of one file (FileSet.h), so a
// crash or a full disk never leaves it half-written and a failed write keeps
// the old file as it was. Each layer turns a failure into its own error type.

#include <QByteArray>
#include <QString>
#include <functional>

#include "FileSet.h"

class QIODevice;

// Runs `write` on the open temporary file and commits it. Answers an empty
// text on success, otherwise why the file could not be written; when `write`
// answers false the file is abandoned with that reason (`failure`, or the
// device's error). `write` may also throw to abandon the file. A symbolic
// link at `path` is replaced unless `link` says to follow it.
QString SaveFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& write,
                           SymbolicLink link = SymbolicLink::Replace);

// The same for contents already in memory.
QString SaveFileAtomically(const QString& path, const QByteArray& contents, SymbolicLink link = SymbolicLink::Replace);

// Why a write into a device handed to a writer here failed: the system's
// reason ("No space left on device"); empty while no write failed.
QString WriteFailure(const QIODevice& device);

// Creates `folder` and every missing folder above it. Answers an empty text
// when it exists afterwards, otherwise the system's own reason ("Permission
// denied", "Not a directory").
QString CreateFolderPath(const QString& folder);
