#pragma once
// Every file the engine writes goes through here: a temporary file in the
// target's folder, renamed over the target only once complete.

#include <QString>
#include <functional>

class QIODevice;

// Runs `write` on the open temporary file and commits it; throws ReportError
// when the file cannot be written. `write` may throw to abandon the file.
void WriteFileAtomically(const QString& path, const std::function<void(QIODevice&)>& write);
