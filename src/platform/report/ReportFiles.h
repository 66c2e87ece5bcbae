#pragma once
// Every file the engine writes goes through here: the files of one output
// are added to a set of files (each complete in a temporary file in the
// target's folder) and the set is committed once, all of its files or none.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class FileSet;
class QImage;
class QIODevice;

// Adds the file `path` to `files`: `write` runs on its temporary file now.
// Throws ReportError when the file cannot be written, or when the program is
// ending on a signal; `write` may throw to abandon the file.
void AddReportFile(FileSet& files, const QString& path, const std::function<void(QIODevice&)>& write);

// Adds `bytes` as the whole file at `path`.
void AddReportFileContents(FileSet& files, const QString& path, const QByteArray& bytes);

// Writes `bytes` to an open file; throws ReportError naming `path` when the
// device refuses them.
void WriteAll(QIODevice& file, const QByteArray& bytes, const QString& path);

// Throws ReportError naming `path` with why writing to `file` failed: the
// device's own error (a full disk), else `otherwise`.
[[noreturn]] void ThrowWriteFailure(const QIODevice& file, const QString& path, const QString& otherwise);

// Writes `image` to an open file in `format`; throws as ThrowWriteFailure.
void SaveImage(QIODevice& file, const QImage& image, const char* format, int quality, const QString& path);

// Commits `files`, the output written to `path`; throws ReportError when it
// fails (nothing is then changed) and refuses, changing nothing, once the
// program is ending on a signal.
void CommitReportFiles(FileSet& files, const QString& path);

// The files of a format that writes one file per page: "name.ext" for the
// first page, then "name_2.ext", "name_3.ext"... beside it.
QStringList PageFileNames(const QString& path, int pageCount);

// A file beside `path` named after it: "name" + `tail` ("name_img1.png").
QString SideFileName(const QString& path, const QString& tail);

// Names for removal, when `files` is committed, the files an older output
// to `path` left beside it that a new one of `count` such files does not
// replace: "name" + `tail` + N + `suffix` for every N above `count`, from
// `first` on (N as the engine writes it, without leading zeros). Nothing
// else in the folder is touched.
void RemoveOlderNumberedFiles(FileSet& files, const QString& path, const QString& tail, const QString& suffix,
                              int first, int count);

// The same for the pages of PageFileNames beyond a new set of `pageCount`.
void RemoveOlderPageFiles(FileSet& files, const QString& path, int pageCount);
