#include "SaveFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

std::chrono::milliseconds lockWait{30000};
std::function<void(int)> stepHook;

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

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

// Writes, flushes and looks at the device's error before anything closes
// it: closing forgets an earlier write error.
QString writeAndFlush(QFile& file, const std::function<bool(QIODevice&)>& write)
{
    if (!write(file) || !file.flush() || file.error() != QFileDevice::NoError)
        return writeFailure(file);
    return QString();
}

// Why a writer that gave up on what it was given, with no failed write, did.
const QString& encodingFailure()
{
    static const QString text = QStringLiteral("the contents could not be encoded for the file");
    return text;
}

// The temporary file as writers see it: bytes gathered in memory and written
// on whole, a failed write kept with the system's reason. (Qt's own file
// takes a short write, as a nearly full disk gives, for the end of the
// write and forgets why.)
class TemporaryDevice : public QIODevice {
public:
    explicit TemporaryDevice(int fd) : fd_(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    // Writes out what is gathered; false once a write failed.
    bool flushAll()
    {
        for (qsizetype put = 0; failure_.isEmpty() && put < buffer_.size();) {
            const ssize_t n = ::write(fd_, buffer_.constData() + put, static_cast<size_t>(buffer_.size() - put));
            if (n > 0)
                put += n;
            else if (n == 0 || errno != EINTR)
                fail(n == 0 ? ENOSPC : errno);
        }
        buffer_.clear();
        return failure_.isEmpty();
    }

    const QString& failure() const { return failure_; }

    bool seek(qint64 pos) override
    {
        if (!flushAll())
            return false;
        if (::lseek(fd_, pos, SEEK_SET) < 0) {
            fail(errno);
            return false;
        }
        return QIODevice::seek(pos);
    }

    qint64 size() const override
    {
        struct stat file {};
        return ::fstat(fd_, &file) == 0 ? std::max<qint64>(file.st_size, pos()) : pos();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 length) override
    {
        if (!failure_.isEmpty())
            return -1;
        buffer_.append(data, length);
        if (buffer_.size() >= kBufferSize && !flushAll())
            return -1;
        return length;
    }

private:
    static constexpr qsizetype kBufferSize = 1 << 16;

    void fail(int error)
    {
        failure_ = systemError(error);
        setErrorString(failure_);
    }

    int fd_;
    QByteArray buffer_;
    QString failure_;
};

QString writeDirectly(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    return writeAndFlush(file, write);
}

// The file a path names, its symbolic links followed (the link stays and the
// file it points to is replaced), as an absolute path.
QString finalTarget(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

constexpr char kTag[] = ".korv-";
constexpr int kRandomLength = 6;

// Hidden names beside a target: ".<name>.korv-XXXXXX.<kind>", the file's own
// name shortened when the whole would pass the longest name a folder holds.
QByteArray sideName(const QString& path, const QByteArray& random, const char* kind)
{
    const QFileInfo info(path);
    const QByteArray tail = kTag + random + '.' + kind;
    QByteArray name = native(info.fileName());
    qsizetype room = NAME_MAX - 1 - tail.size();
    if (name.size() > room) {
        while (room > 0 && (static_cast<unsigned char>(name[room]) & 0xC0) == 0x80)
            --room;  // never in the middle of a character
        name.truncate(room);
    }
    return native(info.absolutePath()) + "/." + name + tail;
}

const QRegularExpression& leftoverName()
{
    static const QRegularExpression name(
        QStringLiteral("^\\..*\\.korv-[A-Za-z0-9]{%1}\\.(tmp|old)$").arg(kRandomLength));
    return name;
}

QByteArray randomText()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray text(kRandomLength, '0');
    for (char& c : text)
        c = letters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof letters - 1))];
    return text;
}

void stepDone(int& step)
{
    if (stepHook)
        stepHook(++step);
}

// A commit's hold on one folder: an advisory lock on the folder itself, so
// that no lock file is left behind. Closing the folder lets it go.
class FolderLock {
public:
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    QString take(const QString& folder)
    {
        fd_ = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0)
            return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(folder), systemError(errno));
        QElapsedTimer clock;
        clock.start();
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK)
                return QString();  // a file system without locks: commits there cannot take turns
            if (clock.elapsed() >= lockWait.count())
                return QStringLiteral("another program is writing into %1 and did not finish within %2 s")
                    .arg(QDir::toNativeSeparators(folder))
                    .arg(lockWait.count() / 1000.0);
            ::usleep(50000);
        }
        return QString();
    }

    // Makes the renames into the folder survive a crash of the machine.
    void sync() const { ::fsync(fd_); }

private:
    int fd_ = -1;
};

// Removes what a killed commit left in `folder`, under its lock: kept old
// files (each target already holds a whole file, old or new: the copy is
// garbage) and temporary files that no live program holds locked.
void removeLeftovers(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = leftoverName().match(name);
        if (!match.hasMatch())
            continue;
        const QByteArray path = native(dir.filePath(name));
        if (match.captured(1) == QLatin1String("old")) {
            ::unlink(path.constData());
            continue;
        }
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat held {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            ::unlink(path.constData());
        ::close(fd);
    }
}

// Copies `from` to the new file `to` (for a file system without hard
// links); `taken` tells that `to` exists already.
QString copyFile(const QByteArray& from, const QByteArray& to, bool& taken)
{
    taken = false;
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return systemError(errno);
    struct stat info {};
    ::fstat(in, &info);
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        taken = error == EEXIST;
        return systemError(error);
    }
    QString failure;
    char buffer[65536];
    while (failure.isEmpty()) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failure = systemError(errno);
        if (got <= 0)
            break;
        for (ssize_t put = 0; put < got && failure.isEmpty();) {
            const ssize_t n = ::write(out, buffer + put, static_cast<size_t>(got - put));
            if (n < 0 && errno != EINTR)
                failure = systemError(errno);
            put += std::max<ssize_t>(n, 0);
        }
    }
    if (::close(out) != 0 && failure.isEmpty())
        failure = systemError(errno);
    ::close(in);
    if (!failure.isEmpty())
        ::unlink(to.constData());
    return failure;
}

// Keeps the old file at `path` under a second name as well, `aside`, so that
// it can be put back; `path` itself goes on holding it. A hard link where the
// file system has them, else a copy.
QString keepAside(const QString& path, QByteArray& aside)
{
    const QByteArray from = native(path);
    bool copy = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        aside = sideName(path, randomText(), "old");
        if (!copy) {
            if (::link(from.constData(), aside.constData()) == 0)
                return QString();
            if (errno == EEXIST)
                continue;
            copy = true;
        }
        bool taken = false;
        const QString failure = copyFile(from, aside, taken);
        if (!taken)
            return failure;
    }
    return systemError(EEXIST);
}

}  // namespace

QString SaveFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    FileSet file;
    if (const QString failure = file.add(path, write); !failure.isEmpty())
        return failure;
    return file.commit();
}

QString SaveFileAtomically(const QString& path, const QByteArray& contents)
{
    return SaveFileAtomically(path, [&contents](QIODevice& file) { return file.write(contents) == contents.size(); });
}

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

QString FileSet::add(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    const QString target = finalTarget(path);
    std::erase_if(pending_, [&](const std::unique_ptr<Pending>& p) { return p->target == target; });
    if (isDevice(target))
        return writeDirectly(target, write);
    const QFileInfo info(target);
    if (info.isDir())
        return QStringLiteral("%1 is a folder").arg(QDir::toNativeSeparators(path));
    // A file made read-only is not replaced; one that another run's commit
    // removed meanwhile is simply no longer there.
    if (info.exists() && ::access(native(target).constData(), W_OK) != 0 && errno != ENOENT)
        return systemError(errno);

    auto pending = std::make_unique<Pending>();
    pending->target = target;
    for (;;) {
        QByteArray name = sideName(target, QByteArray(kRandomLength, 'X'), "tmp");
        const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
        if (fd < 0)
            return systemError(errno);
        // Locked at once; a cleanup that took it away in between leaves it
        // with no name, and another is made.
        struct stat created {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &created) == 0 && created.st_nlink > 0) {
            pending->temp = name;
            pending->fd = fd;
            break;
        }
        ::close(fd);
    }

    TemporaryDevice file(pending->fd);
    const bool written = write(file);
    if (!file.flushAll() || !written)
        return file.failure().isEmpty() ? encodingFailure() : file.failure();
    // Some file systems tell of a full disk only when the file reaches it.
    if (::fsync(pending->fd) != 0)
        return systemError(errno);
    struct stat old {};
    const mode_t mode = ::stat(native(target).constData(), &old) == 0 ? old.st_mode & 07777 : 0644;
    ::fchmod(pending->fd, mode);
    pending_.push_back(std::move(pending));
    return QString();
}

void FileSet::removeWhere(const QString& folder, std::function<bool(const QString& name)> match)
{
    removals_.push_back(Removal{QDir(folder).absolutePath(), std::move(match)});
}

QString FileSet::commit()
{
    // Every folder the set changes is held for the commit, in one order so
    // that two sets never wait on each other.
    QStringList folders;
    for (const std::unique_ptr<Pending>& p : pending_)
        folders.append(QFileInfo(p->target).absolutePath());
    for (const Removal& removal : removals_)
        folders.append(removal.folder);
    folders.sort();
    folders.removeDuplicates();
    std::vector<std::unique_ptr<FolderLock>> locks;
    for (const QString& folder : folders) {
        locks.push_back(std::make_unique<FolderLock>());
        if (const QString failure = locks.back()->take(folder); !failure.isEmpty())
            return failure;
    }
    for (const QString& folder : folders)
        removeLeftovers(folder);

    // The files to remove, as the folders stand now.
    QStringList removed;
    for (const Removal& removal : removals_) {
        const QDir folder(removal.folder);
        for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            const QString path = folder.filePath(entry);
            const bool target = std::any_of(pending_.begin(), pending_.end(),
                                            [&](const std::unique_ptr<Pending>& p) { return p->target == path; });
            if (!target && !removed.contains(path) && removal.match(entry))
                removed.append(path);
        }
    }

    // Each old file is kept under a second name, then the new file is
    // renamed over it (or the name removed); a failure puts every old file
    // back.
    struct Step {
        QString path;
        QByteArray aside;      // the old file's second name; empty when there was none
        bool changed = false;  // the name now holds the new file, or none
    };
    std::vector<Step> done;
    int step = 0;
    auto undo = [&] {
        for (auto s = done.rbegin(); s != done.rend(); ++s) {
            if (!s->aside.isEmpty())
                s->changed ? ::rename(s->aside.constData(), native(s->path).constData())
                           : ::unlink(s->aside.constData());
            else if (s->changed)
                ::unlink(native(s->path).constData());
        }
    };
    auto keep = [&](const QString& path) {
        done.push_back(Step{path, QByteArray(), false});
        struct stat old {};
        if (::lstat(native(path).constData(), &old) != 0)
            return QString();
        const QString failure = keepAside(path, done.back().aside);
        if (!failure.isEmpty()) {
            done.back().aside.clear();
            return failure;
        }
        stepDone(step);
        return QString();
    };
    for (const std::unique_ptr<Pending>& p : pending_) {
        const QString target = QDir::toNativeSeparators(p->target);
        if (const QString failure = keep(p->target); !failure.isEmpty()) {
            undo();
            return QStringLiteral("%1 cannot be replaced: %2").arg(target, failure);
        }
        if (::rename(p->temp.constData(), native(p->target).constData()) != 0) {
            const QString failure = systemError(errno);
            undo();
            return QStringLiteral("%1 cannot be written: %2").arg(target, failure);
        }
        p->temp.clear();
        done.back().changed = true;
        stepDone(step);
    }
    for (const QString& path : removed) {
        if (const QString failure = keep(path); !failure.isEmpty()) {
            undo();
            return QStringLiteral("%1 cannot be removed: %2").arg(QDir::toNativeSeparators(path), failure);
        }
        if (done.back().aside.isEmpty()) {  // gone already
            done.pop_back();
            continue;
        }
        if (::unlink(native(path).constData()) != 0) {
            const QString failure = systemError(errno);
            undo();
            return QStringLiteral("%1 cannot be removed: %2").arg(QDir::toNativeSeparators(path), failure);
        }
        done.back().changed = true;
        stepDone(step);
    }
    for (const std::unique_ptr<FolderLock>& lock : locks)
        lock->sync();
    stepDone(step);
    for (const Step& s : done) {
        if (!s.aside.isEmpty()) {
            ::unlink(s.aside.constData());
            stepDone(step);
        }
    }
    pending_.clear();
    removals_.clear();
    return QString();
}

QString CreateFolderPath(const QString& folder)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    return error ? QString::fromStdString(error.message()) : QString();
}

QString WriteFailure(const QIODevice& device)
{
    if (const auto* temporary = dynamic_cast<const TemporaryDevice*>(&device))
        return temporary->failure();
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    return file && file->error() != QFileDevice::NoError ? file->errorString() : QString();
}

void SetFolderLockWait(std::chrono::milliseconds wait)
{
    lockWait = wait;
}

void SetCommitStepHook(std::function<void(int step)> hook)
{
    stepHook = std::move(hook);
}
