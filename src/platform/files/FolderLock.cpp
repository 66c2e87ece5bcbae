/*
 * Holds an exclusive advisory lock on the folder itself, taken through a read-only descriptor of
 * the folder and kept for as long as the FolderLock lives; the destructor's close lets it go.
 * take() polls every 50 ms until the lock is held, the stop request is set or lockWait has passed.
 * Any refusal other than "would block" marks the file system as one without locks, and the commit
 * goes on without taking turns. sync() syncs the same descriptor, so a caller must take() before
 * it.
 */
#include "FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <cerrno>

#include "CommitSeams.h"
#include "FileSet.h"
#include "FileSystemText.h"

namespace {

std::chrono::milliseconds lockWait{30000};

}  // namespace

namespace files {

FolderLock::~FolderLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

QString FolderLock::take(const QString& folder)
{
    const QByteArray path = native(folder);
    // O_DIRECTORY makes a path that is not a folder fail here rather than be locked.
    fd_ = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        // A folder that may be written but not read is refused with why.
        if (error == EACCES && ::faccessat(AT_FDCWD, path.constData(), W_OK | X_OK, AT_EACCESS) == 0)
            return QStringLiteral(
                       "%1 may be written but not read: a run reads the folder it writes into, to find the "
                       "older files it removes and to lock the folder while it replaces them")
                .arg(QDir::toNativeSeparators(folder));
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(folder), systemError(error));
    }
    QElapsedTimer clock;
    clock.start();
    // LOCK_NB keeps the wait in this loop, so the stop request and the time limit are checked
    // between tries.
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            locks_ = false;  // a file system without locks: commits there cannot take turns
            return QString();
        }
        if (stopRequested())
            return stoppedFailure();
        // lockWait is in milliseconds, so the default 30000 reads "30 s" in the message.
        if (clock.elapsed() >= lockWait.count())
            return QStringLiteral("another program is writing into %1 and did not finish within %2 s")
                .arg(QDir::toNativeSeparators(folder))
                .arg(lockWait.count() / 1000.0);
        ::usleep(50000);
    }
    return QString();
}

int FolderLock::sync() const
{
    int result = 0;
    // A signal interrupting fsync is retried, so only a real failure reaches the caller.
    do
        result = ::fsync(fd_);
    while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace files

void SetFolderLockWait(std::chrono::milliseconds wait)
{
    lockWait = wait;
}
