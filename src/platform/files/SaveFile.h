#pragma once
// The one way the program writes a file: into a temporary file in the
// target's folder, renamed over the target only once complete, so a crash or
// a full disk never leaves a half-written file. Each layer turns a failure
// into its own error type.

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

// Runs `write` on the open temporary file and commits it. Answers an empty
// text on success, otherwise why the file could not be written; when `write`
// answers false the file is abandoned with that reason (`failure`, or the
// device's error). `write` may also throw to abandon the file.
QString SaveFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& write);

// The same for contents already in memory.
QString SaveFileAtomically(const QString& path, const QByteArray& contents);
