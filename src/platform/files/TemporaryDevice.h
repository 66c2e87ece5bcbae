#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace files {

// The temporary file as writers see it: bytes gathered in memory and written
// on whole, a failed write kept with the system's reason. (Qt's own file
// takes a short write, as a nearly full disk gives, for the end of the
// write and forgets why.)
class TemporaryDevice : public QIODevice {
public:
    explicit TemporaryDevice(int fd);

    // Writes out what is gathered; false once a write failed.
    bool flushAll();

    const QString& failure() const { return failure_; }

    bool seek(qint64 pos) override;
    qint64 size() const override;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override;

private:
    static constexpr qsizetype kBufferSize = 1 << 16;

    void fail(int error);

    int fd_;
    QByteArray buffer_;
    QString failure_;
};

// Why a writer that gave up on what it was given, with no failed write, did.
const QString& encodingFailure();

}  // namespace files
