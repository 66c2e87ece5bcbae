/*
 * Wraps FileSet for one file, which gets the same whole-or-nothing replacement as a set of
 * several. WriteFailure answers a TemporaryDevice's kept reason first, then a QFileDevice's error,
 * else an empty text.
 */
#include "SaveFile.h"

#include <QFile>
#include <QFileDevice>
#include <filesystem>

#include "FileSet.h"
#include "TemporaryDevice.h"

QString SaveFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& write, SymbolicLink link)
{
    FileSet file;
    // An add that fails returns before commit, so the set is destroyed uncommitted and leaves no
    // temporary file.
    if (const QString failure = file.add(path, write, link); !failure.isEmpty())
        return failure;
    return file.commit();
}

QString SaveFileAtomically(const QString& path, const QByteArray& contents, SymbolicLink link)
{
    return SaveFileAtomically(
        path, [&contents](QIODevice& file) { return file.write(contents) == contents.size(); }, link);
}

QString CreateFolderPath(const QString& folder)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    return error ? QString::fromStdString(error.message()) : QString();
}

QString WriteFailure(const QIODevice& device)
{
    if (const auto* temporary = dynamic_cast<const files::TemporaryDevice*>(&device))
        return temporary->failure();
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    return file && file->error() != QFileDevice::NoError ? file->errorString() : QString();
}
