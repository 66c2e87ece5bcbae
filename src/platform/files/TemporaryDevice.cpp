/*
 * Gathers writes in a 64 KiB buffer and writes them out with retries until every byte is on the
 * descriptor. The first failure is kept as the system's reason and as the device's error string,
 * and every later write then answers -1.
 */
#include "TemporaryDevice.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

#include "FileSystemText.h"

namespace files {

TemporaryDevice::TemporaryDevice(int fd) : fd_(fd)
{
    // Unbuffered keeps QIODevice from adding a buffer of its own over buffer_.
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool TemporaryDevice::flushAll()
{
    for (qsizetype put = 0; failure_.isEmpty() && put < buffer_.size();) {
        const ssize_t n = ::write(fd_, buffer_.constData() + put, static_cast<size_t>(buffer_.size() - put));
        // A write that answers 0 is taken as a full disk (ENOSPC).
        if (n > 0)
            put += n;
        else if (n == 0 || errno != EINTR)
            fail(n == 0 ? ENOSPC : errno);
    }
    buffer_.clear();
    return failure_.isEmpty();
}

bool TemporaryDevice::seek(qint64 pos)
{
    // The buffer must be written out before moving, or its bytes would land at the new position.
    if (!flushAll())
        return false;
    if (::lseek(fd_, pos, SEEK_SET) < 0) {
        fail(errno);
        return false;
    }
    return QIODevice::seek(pos);
}

qint64 TemporaryDevice::size() const
{
    struct stat file {};
    // Bytes still buffered are not in st_size yet; with 10 bytes gathered and none written,
    // st_size 0 and pos() 10 give 10.
    return ::fstat(fd_, &file) == 0 ? std::max<qint64>(file.st_size, pos()) : pos();
}

qint64 TemporaryDevice::writeData(const char* data, qint64 length)
{
    if (!failure_.isEmpty())
        return -1;
    buffer_.append(data, length);
    if (buffer_.size() >= kBufferSize && !flushAll())
        return -1;
    return length;
}

void TemporaryDevice::fail(int error)
{
    failure_ = systemError(error);
    setErrorString(failure_);
}

const QString& encodingFailure()
{
    static const QString text = QStringLiteral("the contents could not be encoded for the file");
    return text;
}

}  // namespace files
