#include "SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

bool isDevice(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

// Why writing to `file` failed: the device's own error or, when the device
// has none (the writer gave up on what it was given), says so.
QString writeFailure(const QFileDevice& file)
{
    return file.error() != QFileDevice::NoError ? file.errorString()
                                                : QStringLiteral("the contents could not be encoded for the file");
}

QString writeDirectly(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Closing forgets an earlier write error: look before.
    if (!write(file) || !file.flush() || file.error() != QFileDevice::NoError)
        return writeFailure(file);
    return QString();
}

}  // namespace

QString SaveFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    if (isDevice(path))
        return writeDirectly(path, write);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (!write(file)) {
        const QString reason = writeFailure(file);
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

QString SaveFileAtomically(const QString& path, const QByteArray& contents)
{
    return SaveFileAtomically(path, [&contents](QIODevice& file) { return file.write(contents) == contents.size(); });
}

QString SaveFilesAtomically(const QStringList& paths, const std::function<bool(int, QIODevice&)>& write)
{
    // Every file complete in a temporary file beside its target first.
    std::vector<std::unique_ptr<QTemporaryFile>> written;
    for (int i = 0; i < paths.size(); ++i) {
        const QFileInfo target(paths[i]);
        if (target.exists() && !target.isFile())
            return QStringLiteral("%1 is not a file").arg(QDir::toNativeSeparators(paths[i]));
        auto file = std::make_unique<QTemporaryFile>(paths[i] + QStringLiteral(".XXXXXX"));
        if (!file->open())
            return file->errorString();
        // Closing forgets an earlier write error: look before.
        if (!write(i, *file) || !file->flush() || file->error() != QFileDevice::NoError)
            return writeFailure(*file);
        file->close();
        file->setPermissions(target.exists() ? target.permissions()
                                              : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup | QFileDevice::ReadOther);
        written.push_back(std::move(file));
    }
    // Then each target is set aside and replaced; a failure puts the old
    // ones back.
    QStringList kept;  // the old target set aside, per replaced file ("" when there was none)
    auto undo = [&] {
        for (int i = static_cast<int>(kept.size()) - 1; i >= 0; --i) {
            QFile::remove(paths[i]);
            if (!kept[i].isEmpty())
                QFile::rename(kept[i], paths[i]);
        }
    };
    for (int i = 0; i < paths.size(); ++i) {
        QString aside;
        if (QFileInfo::exists(paths[i])) {
            aside = written[i]->fileName() + QStringLiteral(".old");
            if (!QFile::rename(paths[i], aside)) {
                undo();
                return QStringLiteral("%1 cannot be replaced").arg(QDir::toNativeSeparators(paths[i]));
            }
        }
        kept.append(aside);
        if (!QFile::rename(written[i]->fileName(), paths[i])) {
            undo();
            return QStringLiteral("%1 cannot be written").arg(QDir::toNativeSeparators(paths[i]));
        }
        written[i]->setAutoRemove(false);
    }
    for (const QString& aside : kept)
        if (!aside.isEmpty())
            QFile::remove(aside);
    return QString();
}

QString CreateFolderPath(const QString& folder)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    return error ? QString::fromStdString(error.message()) : QString();
}
