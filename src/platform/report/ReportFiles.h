#pragma once
// Every file the engine writes goes through here: a temporary file in the
// target's folder, renamed over the target only once complete.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;

// Runs `write` on the open temporary file and commits it; throws ReportError
// when the file cannot be written. `write` may throw to abandon the file.
void WriteFileAtomically(const QString& path, const std::function<void(QIODevice&)>& write);

// Writes `bytes` as the whole file at `path`.
void WriteFileContents(const QString& path, const QByteArray& bytes);

// Writes `bytes` to an open file; throws ReportError naming `path` when the
// device refuses them.
void WriteAll(QIODevice& file, const QByteArray& bytes, const QString& path);

// The same for a set of files that stand together: all of them are written
// or none (`write` gets each file's index).
void WriteFilesAtomically(const QStringList& paths, const std::function<void(int, QIODevice&)>& write);

// The files of a format that writes one file per page: "name.ext" for the
// first page, then "name_2.ext", "name_3.ext"... beside it.
QStringList PageFileNames(const QString& path, int pageCount);

// A file beside `path` named after it: "name" + `tail` ("name_img1.png").
QString SideFileName(const QString& path, const QString& tail);
