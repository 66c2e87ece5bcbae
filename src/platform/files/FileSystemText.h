#pragma once
// Small helpers the file writers share: a path as the system takes it and
// the system's reason for an error number.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstring>

namespace files {

inline QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

inline QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace files
