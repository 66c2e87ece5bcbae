#include "SaveFile.h"

#include <QSaveFile>

QString SaveFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (!write(file)) {
        const QString reason = file.errorString();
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
