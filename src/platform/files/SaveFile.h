#pragma once
// The one way the program writes a file: into a temporary file in the
// target's folder, renamed over the target only once complete, so a crash or
// a full disk never leaves a half-written file. Each layer turns a failure
// into its own error type.
//
// A target that exists and is not a regular file (a device such as a
// printer port, a pipe) is written directly: it cannot be half-written, and
// renaming a file over it would replace the device.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;

// Runs `write` on the open temporary file and commits it. Answers an empty
// text on success, otherwise why the file could not be written; when `write`
// answers false the file is abandoned with that reason (`failure`, or the
// device's error). `write` may also throw to abandon the file.
QString SaveFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& write);

// The same for contents already in memory.
QString SaveFileAtomically(const QString& path, const QByteArray& contents);

// Writes several files as one: `write` is run for each of `paths` (with its
// index) on a temporary file, and only when all are complete do they replace
// their targets. On any failure no target is changed and no temporary file
// is left; the answer is why. `write` may also throw, with the same effect.
QString SaveFilesAtomically(const QStringList& paths, const std::function<bool(int, QIODevice&)>& write);

// Creates `folder` and every missing folder above it. Answers an empty text
// when it exists afterwards, otherwise the system's own reason ("Permission
// denied", "Not a directory").
QString CreateFolderPath(const QString& folder);
