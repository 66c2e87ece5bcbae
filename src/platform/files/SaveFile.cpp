#include "SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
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

struct FileSet::Pending {
    QString target;
    std::unique_ptr<QTemporaryFile> file;  // complete, beside the target (a device is written at once, never here)
};

FileSet::FileSet() = default;
FileSet::~FileSet() = default;  // the temporary files go with their owners

QString FileSet::add(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    std::erase_if(pending_, [&](const std::unique_ptr<Pending>& p) { return p->target == target; });
    if (isDevice(path))
        return writeDirectly(path, write);
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("%1 is a folder").arg(QDir::toNativeSeparators(path));
    auto file = std::make_unique<QTemporaryFile>(path + QStringLiteral(".XXXXXX"));
    if (!file->open())
        return file->errorString();
    // Closing forgets an earlier write error: look before.
    if (!write(*file) || !file->flush() || file->error() != QFileDevice::NoError)
        return writeFailure(*file);
    file->close();
    file->setPermissions(info.exists() ? info.permissions()
                                       : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                             QFileDevice::ReadOther);
    pending_.push_back(std::make_unique<Pending>(Pending{target, std::move(file)}));
    return QString();
}

void FileSet::remove(const QString& path)
{
    removed_.append(QFileInfo(path).absoluteFilePath());
}

namespace {

// A free name beside `path` to set an old file aside under.
QString asideName(const QString& path)
{
    QTemporaryFile reserve(path + QStringLiteral(".XXXXXX.old"));
    reserve.setAutoRemove(false);
    if (!reserve.open())
        return QString();
    const QString name = reserve.fileName();
    reserve.close();
    QFile::remove(name);
    return name;
}

}  // namespace

QString FileSet::commit()
{
    // Each old file is set aside first (a replaced target, a file to
    // remove), then the new ones take their places; a failure puts every
    // old one back.
    struct Step {
        QString path;
        QString aside;     // where the old file went; empty when there was none
        bool placed = false;  // a new file now stands at `path`
    };
    std::vector<Step> done;
    auto undo = [&] {
        for (auto step = done.rbegin(); step != done.rend(); ++step) {
            if (step->placed)
                QFile::remove(step->path);
            if (!step->aside.isEmpty())
                QFile::rename(step->aside, step->path);
        }
    };
    auto setAside = [&](const QString& path) {
        Step step{path, QString(), false};
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
            step.aside = asideName(path);
            if (step.aside.isEmpty() || !QFile::rename(path, step.aside))
                return false;
        }
        done.push_back(step);
        return true;
    };
    for (const QString& path : removed_) {
        const bool replaced = std::any_of(pending_.begin(), pending_.end(),
                                          [&](const std::unique_ptr<Pending>& p) { return p->target == path; });
        if (replaced || !QFileInfo(path).isFile())
            continue;
        if (!setAside(path)) {
            undo();
            return QStringLiteral("%1 cannot be removed").arg(QDir::toNativeSeparators(path));
        }
    }
    for (const std::unique_ptr<Pending>& p : pending_) {
        if (!setAside(p->target)) {
            undo();
            return QStringLiteral("%1 cannot be replaced").arg(QDir::toNativeSeparators(p->target));
        }
        if (!QFile::rename(p->file->fileName(), p->target)) {
            undo();
            return QStringLiteral("%1 cannot be written").arg(QDir::toNativeSeparators(p->target));
        }
        p->file->setAutoRemove(false);
        done.back().placed = true;
    }
    for (const Step& step : done)
        if (!step.aside.isEmpty())
            QFile::remove(step.aside);
    pending_.clear();
    removed_.clear();
    return QString();
}

QString CreateFolderPath(const QString& folder)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    return error ? QString::fromStdString(error.message()) : QString();
}
