#include "SideFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>

#include "CommitSeams.h"
#include "FileSet.h"
#include "FileSystemText.h"

namespace files {

namespace {

constexpr char kTag[] = ".korv-";

std::chrono::seconds leftoverAge{3600};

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

// Copies what is left to read of `in` to `out`; answers how many bytes
// went, or -1 with errno set.
qint64 copyBytes(int in, int out)
{
    char buffer[65536];
    qint64 copied = 0;
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? -1 : copied;
        for (ssize_t put = 0; put < got;) {
            const auto write = [&] { return ::write(out, buffer + put, static_cast<size_t>(got - put)); };
            const ssize_t n = faultOr(CommitCall::CopyWrite, write, got - put);
            if (n == 0)
                errno = ENOSPC;
            if (n <= 0 && errno != EINTR)
                return -1;
            put += std::max<ssize_t>(n, 0);
        }
        copied += got;
    }
}

// How long ago the file was last changed (written, linked, renamed).
std::chrono::nanoseconds unchangedFor(const struct stat& file)
{
    const std::chrono::nanoseconds changed =
        std::chrono::seconds(file.st_ctim.tv_sec) + std::chrono::nanoseconds(file.st_ctim.tv_nsec);
    return std::chrono::system_clock::now().time_since_epoch() - changed;
}

// Copies `from` to the new file `to` (for a file system without hard
// links); `taken` tells that `to` exists already. The copy is synced and
// then checked against the original, since the undo of a commit puts it
// back over the old file: a file system may acknowledge writes it did not
// keep (seen on a nearly full FAT through FUSE).
QString copyFile(const QByteArray& from, const QByteArray& to, bool& taken)
{
    taken = false;
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return systemError(errno);
    struct stat original {};
    ::fstat(in, &original);
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, original.st_mode & 07777);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        taken = error == EEXIST;
        return systemError(error);
    }
    QString failure;
    const qint64 copied = copyBytes(in, out);
    if (copied < 0 || faultOr(CommitCall::CopySync, [&] { return ::fsync(out); }) != 0)
        failure = systemError(errno);
    const int closed = ::close(out);  // closed whatever a test injects
    if (faultOr(CommitCall::CopyClose, [closed] { return closed; }) != 0 && failure.isEmpty())
        failure = systemError(errno);
    ::close(in);
    struct stat copy {};
    if (failure.isEmpty() && ::stat(to.constData(), &copy) != 0)
        failure = systemError(errno);
    if (failure.isEmpty() && (copy.st_size != original.st_size || copied != original.st_size))
        failure = QStringLiteral("the copy that keeps the old file holds %1 of its %2 bytes")
                      .arg(std::min<qint64>(copy.st_size, copied))
                      .arg(original.st_size);
    if (!failure.isEmpty())
        ::unlink(to.constData());
    return failure;
}

// Whether a failed link may say that the file system gives no second name to
// this file (none at all, as FAT, or no more of them), where a copy serves;
// other failures (a full disk, a failing disk) would fail a copy as well.
bool linksRefused(int error)
{
    return error == EPERM || error == EACCES || error == EMLINK || error == ENOTSUP || error == ENOSYS;
}

}  // namespace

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

int createSideFile(const QString& path, const char* kind, mode_t mode, QByteArray& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = sideName(path, randomText(), kind);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Removes what a killed commit left in `folder`: kept old files (each target
// already holds a whole file, old or new: the copy is garbage) and temporary
// files that no live program holds locked. On a file system without locks,
// where nothing tells a live program's files from a killed one's, both are
// removed once they have not changed for an hour (SetLeftoverAge).
void removeLeftovers(const QString& folder, bool locks)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = leftoverName().match(name);
        if (!match.hasMatch())
            continue;
        const QByteArray path = native(dir.filePath(name));
        if (!locks) {
            struct stat named {};
            if (::lstat(path.constData(), &named) == 0 && unchangedFor(named) >= leftoverAge)
                ::unlink(path.constData());
            continue;
        }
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
            if (faultOr(CommitCall::Link, [&] { return ::link(from.constData(), aside.constData()); }) == 0)
                return QString();
            if (errno == EEXIST)
                continue;
            if (!linksRefused(errno))
                return systemError(errno);
            copy = true;
        }
        bool taken = false;
        const QString failure = copyFile(from, aside, taken);
        if (!taken)
            return failure;
    }
    return systemError(EEXIST);
}

}  // namespace files

void SetLeftoverAge(std::chrono::seconds age)
{
    files::leftoverAge = age;
}
