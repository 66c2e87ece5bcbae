#include "FileSet.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "CommitSeams.h"
#include "FileSystemText.h"
#include "FolderLock.h"
#include "SideFiles.h"
#include "TemporaryDevice.h"

using namespace files;

namespace {

// Why writing to `file` failed: the device's own error or, when the device
// has none (the writer gave up on what it was given), says so.
QString writeFailure(const QFileDevice& file)
{
    return file.error() != QFileDevice::NoError ? file.errorString() : encodingFailure();
}

// Writes, flushes and looks at the device's error before anything closes
// it: closing forgets an earlier write error.
QString writeAndFlush(QFile& file, const std::function<bool(QIODevice&)>& write)
{
    if (!write(file) || !file.flush() || file.error() != QFileDevice::NoError)
        return writeFailure(file);
    return QString();
}

// A target that is not a regular file (a printer port, a pipe) is written
// directly. It is opened without waiting, so that a pipe no program reads is
// refused at once instead of holding the run for ever, and a terminal does
// not become the program's own; then it is written as any device is, waiting
// while a reader or a printer catches up.
QString writeDirectly(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    const int fd = ::open(native(path).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat target {};
        if (error == ENXIO && ::stat(native(path).constData(), &target) == 0 && S_ISFIFO(target.st_mode))
            return QStringLiteral("a named pipe that no program reads");
        return systemError(error);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file.errorString();
    }
    return writeAndFlush(file, write);
}

// The file that `path` names, as an absolute path: the name itself or, with
// `link` Follow, the file its symbolic links lead to. Answers why not in
// `failure` when they lead nowhere a file can be written.
QString finalTarget(const QString& path, SymbolicLink link, QString& failure)
{
    const QString named = QFileInfo(path).absoluteFilePath();
    if (link == SymbolicLink::Replace)
        return named;
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    if (info.isSymLink())
        failure = systemError(ELOOP);
    else if (info.absoluteFilePath() != named && !QFileInfo(info.absolutePath()).isDir())
        failure = QStringLiteral("%1 is a link to %2, whose folder %3 does not exist")
                      .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(info.absoluteFilePath()),
                           QDir::toNativeSeparators(info.absolutePath()));
    return info.absoluteFilePath();
}

}  // namespace

// A file written and waiting for the commit: the temporary file stays open
// and locked until then, which tells a cleanup that a live program owns it.
struct FileSet::Pending {
    Pending() = default;
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;
    ~Pending()
    {
        if (!temp.isEmpty())
            ::unlink(temp.constData());
        if (fd >= 0)
            ::close(fd);
    }

    QString target;
    QByteArray temp;  // emptied once renamed over the target
    int fd = -1;
};

struct FileSet::Removal {
    QString folder;
    std::function<bool(const QString&)> match;
};

FileSet::FileSet() = default;
FileSet::~FileSet() = default;  // the temporary files go with their owners

QString FileSet::add(const QString& path, const std::function<bool(QIODevice&)>& write, SymbolicLink link)
{
    QString failure;
    const QString target = finalTarget(path, link, failure);
    if (!failure.isEmpty())
        return failure;
    std::erase_if(pending_, [&](const std::unique_ptr<Pending>& p) { return p->target == target; });
    // What the name holds now; a link left there is replaced as a file is.
    struct stat old {};
    const bool exists = ::lstat(native(target).constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return QStringLiteral("%1 is a folder").arg(QDir::toNativeSeparators(path));
    if (exists && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode))
        return writeDirectly(target, write);
    const bool replaced = exists && S_ISREG(old.st_mode);
    // A file made read-only, that its owner may not write either, is not
    // replaced; one that another run's commit removed meanwhile is simply no
    // longer there. Another user's file that only its owner may write (as
    // older versions left every file) is replaced where the folder lets us:
    // the rename takes write permission on the folder, not on the file.
    if (replaced && (old.st_mode & S_IWUSR) == 0 &&
        ::faccessat(AT_FDCWD, native(target).constData(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        return systemError(errno);

    // The temporary file gets the mode any new file gets here (0666 less the
    // umask, or the folder's default ACL) and, in a setgid folder, the
    // folder's group; replacing a file, the old file's mode. It is locked at
    // once, which tells a cleanup that a live program writes it; a cleanup
    // that took it away in between leaves it with no name, and another is
    // made. On a file system without locks it stays unlocked: a cleanup there
    // goes by its age.
    auto pending = std::make_unique<Pending>();
    pending->target = target;
    for (int attempt = 1;; ++attempt) {
        QByteArray name;
        const int fd = createSideFile(target, "tmp", replaced ? 0600 : 0666, name);
        if (fd < 0)
            return systemError(errno);
        if (replaced)
            ::fchmod(fd, old.st_mode & 07777);
        int locked = 0;
        do
            locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        struct stat created {};
        if (locked != 0 || ::fstat(fd, &created) != 0 || created.st_nlink > 0) {
            pending->temp = name;
            pending->fd = fd;
            break;
        }
        ::close(fd);
        if (attempt == 100)
            return QStringLiteral("another program removed every temporary file made for it");
    }

    TemporaryDevice file(pending->fd);
    const bool written = write(file);
    if (!file.flushAll() || !written)
        return file.failure().isEmpty() ? encodingFailure() : file.failure();
    // Some file systems tell of a full disk only when the file reaches it.
    if (::fsync(pending->fd) != 0)
        return systemError(errno);
    pending_.push_back(std::move(pending));
    return QString();
}

void FileSet::removeWhere(const QString& folder, std::function<bool(const QString& name)> match)
{
    removals_.push_back(Removal{QDir(folder).absolutePath(), std::move(match)});
}

// One commit, step by step: the folders held, what a killed commit left
// cleared, the files to remove decided, each target replaced and each file
// named for removal removed (its old file kept under a second name first),
// the folders synced to the disk, the kept old files dropped. A step that
// fails leaves its own part undone; undo() then takes back every step
// before it.
class FileSet::Commit {
public:
    Commit(std::vector<std::unique_ptr<Pending>>& pending, const std::vector<Removal>& removals)
        : pending_(pending), removals_(removals)
    {
    }

    QString lockFolders();
    void clearLeftovers();
    void decideRemovals();
    QString replaceTargets();
    QString removeNamed();
    QString syncFolders();
    void dropKept();
    void undo();

private:
    // A name the commit changes.
    struct Change {
        QString path;
        QByteArray aside;      // its old file's second name; empty when there was none
        bool changed = false;  // the name holds the new file, or none
    };

    QString keepOld(const QString& path);
    QString beforeChange();

    std::vector<std::unique_ptr<Pending>>& pending_;
    const std::vector<Removal>& removals_;
    QStringList folders_;
    std::vector<std::unique_ptr<FolderLock>> locks_;
    QStringList removed_;
    std::vector<Change> changes_;
    bool changing_ = false;  // a name was changed
};

// Every folder the set changes is held for the commit, in one order so that
// two sets never wait on each other.
QString FileSet::Commit::lockFolders()
{
    for (const std::unique_ptr<Pending>& p : pending_)
        folders_.append(QFileInfo(p->target).absolutePath());
    for (const Removal& removal : removals_)
        folders_.append(removal.folder);
    folders_.sort();
    folders_.removeDuplicates();
    for (const QString& folder : folders_) {
        locks_.push_back(std::make_unique<FolderLock>());
        if (const QString failure = locks_.back()->take(folder); !failure.isEmpty())
            return failure;
    }
    return QString();
}

void FileSet::Commit::clearLeftovers()
{
    for (qsizetype i = 0; i < folders_.size(); ++i)
        removeLeftovers(folders_[i], locks_[i]->locks());
}

// The files to remove, as the folders stand now.
void FileSet::Commit::decideRemovals()
{
    for (const Removal& removal : removals_) {
        const QDir folder(removal.folder);
        for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            const QString path = folder.filePath(entry);
            const bool target = std::any_of(pending_.begin(), pending_.end(),
                                            [&](const std::unique_ptr<Pending>& p) { return p->target == path; });
            if (!target && !removed_.contains(path) && removal.match(entry))
                removed_.append(path);
        }
    }
}

// Records that the commit changes `path`, its old file, when there is one,
// kept under a second name first.
QString FileSet::Commit::keepOld(const QString& path)
{
    changes_.push_back(Change{path, QByteArray(), false});
    struct stat old {};
    if (::lstat(native(path).constData(), &old) != 0)
        return QString();
    const QString failure = keepAside(path, changes_.back().aside);
    if (!failure.isEmpty())
        changes_.back().aside.clear();
    return failure;
}

// A stop asked for before the first name changes leaves every name as it
// was; once one has changed, the commit is carried through.
QString FileSet::Commit::beforeChange()
{
    if (!changing_ && stopRequested())
        return stoppedFailure();
    changing_ = true;
    return QString();
}

QString FileSet::Commit::replaceTargets()
{
    for (const std::unique_ptr<Pending>& p : pending_) {
        const QString target = QDir::toNativeSeparators(p->target);
        if (const QString failure = keepOld(p->target); !failure.isEmpty())
            return QStringLiteral("%1 cannot be replaced: %2").arg(target, failure);
        if (const QString failure = beforeChange(); !failure.isEmpty())
            return failure;
        const auto rename = [&] { return ::rename(p->temp.constData(), native(p->target).constData()); };
        if (faultOr(CommitCall::Rename, rename) != 0)
            return QStringLiteral("%1 cannot be written: %2").arg(target, systemError(errno));
        p->temp.clear();
        changes_.back().changed = true;
    }
    return QString();
}

QString FileSet::Commit::removeNamed()
{
    for (const QString& path : removed_) {
        const QString name = QDir::toNativeSeparators(path);
        if (const QString failure = keepOld(path); !failure.isEmpty())
            return QStringLiteral("%1 cannot be removed: %2").arg(name, failure);
        if (changes_.back().aside.isEmpty()) {  // gone already
            changes_.pop_back();
            continue;
        }
        if (const QString failure = beforeChange(); !failure.isEmpty())
            return failure;
        if (faultOr(CommitCall::Remove, [&] { return ::unlink(native(path).constData()); }) != 0)
            return QStringLiteral("%1 cannot be removed: %2").arg(name, systemError(errno));
        changes_.back().changed = true;
    }
    return QString();
}

// The renames and removals are seen at once but reach the disk later. A
// folder whose sync fails (the system could not write it) may lose them in a
// crash of the machine, so the commit does not claim them: it is undone and
// fails, as a failed sync of a file fails its write. A file system that
// cannot sync a folder at all (EINVAL, ENOTSUP) keeps them as well as it
// can; its commits go through.
QString FileSet::Commit::syncFolders()
{
    for (qsizetype i = 0; i < folders_.size(); ++i) {
        if (faultOr(CommitCall::FolderSync, [&] { return locks_[i]->sync(); }) != 0 && errno != EINVAL &&
            errno != ENOTSUP)
            return QStringLiteral("%1 cannot be synced to the disk: %2")
                .arg(QDir::toNativeSeparators(folders_[i]), systemError(errno));
    }
    return QString();
}

// The commit is through: the old files' second names go. One that cannot be
// removed stays hidden until the next commit into its folder clears it.
void FileSet::Commit::dropKept()
{
    for (const Change& c : changes_) {
        if (!c.aside.isEmpty())
            faultOr(CommitCall::DropKept, [&] { return ::unlink(c.aside.constData()); });
    }
}

// Puts every old file back under its name and takes away what the commit
// put in place, the last change first, then syncs the folders so that the
// old set is what reaches the disk (when that fails too, nothing more can be
// done).
void FileSet::Commit::undo()
{
    for (auto c = changes_.rbegin(); c != changes_.rend(); ++c) {
        if (!c->aside.isEmpty())
            c->changed ? ::rename(c->aside.constData(), native(c->path).constData()) : ::unlink(c->aside.constData());
        else if (c->changed)
            ::unlink(native(c->path).constData());
    }
    changes_.clear();
    for (const std::unique_ptr<FolderLock>& lock : locks_)
        lock->sync();
}

QString FileSet::commit()
{
    Commit commit(pending_, removals_);
    if (const QString failure = commit.lockFolders(); !failure.isEmpty())
        return failure;
    commit.clearLeftovers();
    commit.decideRemovals();
    QString failure = commit.replaceTargets();
    if (failure.isEmpty())
        failure = commit.removeNamed();
    if (failure.isEmpty())
        failure = commit.syncFolders();
    if (!failure.isEmpty()) {
        commit.undo();
        return failure;
    }
    commit.dropKept();
    pending_.clear();
    removals_.clear();
    return QString();
}
