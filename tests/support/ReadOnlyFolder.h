#pragma once
// A folder nothing can be written into, for tests of failed writes. The
// tests may run as root, whom permissions do not stop: while a
// WritesRefused is alive, the calling thread's file access is that of an
// unprivileged user (Linux: the filesystem user id).

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#ifdef Q_OS_LINUX
#include <sys/fsuid.h>
#include <unistd.h>
#endif

class ReadOnlyFolder {
public:
    ReadOnlyFolder()
    {
        QFile::setPermissions(folder_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                  QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                  QFileDevice::ExeOther);
    }
    ~ReadOnlyFolder()
    {
        QFile::setPermissions(folder_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString filePath(const QString& name) const { return folder_.filePath(name); }
    QStringList entries() const { return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

private:
    QTemporaryDir folder_;
};

class WritesRefused {
public:
#ifdef Q_OS_LINUX
    WritesRefused() : root_(geteuid() == 0)
    {
        if (root_)
            setfsuid(65534);  // nobody
    }
    ~WritesRefused()
    {
        if (root_)
            setfsuid(0);
    }

private:
    bool root_;
#endif
};
