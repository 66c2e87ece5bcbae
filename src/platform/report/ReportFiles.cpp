#include "ReportFiles.h"

#include <QFileInfo>
#include <QIODevice>

#include "ReportError.h"
#include "files/SaveFile.h"

void WriteFileAtomically(const QString& path, const std::function<void(QIODevice&)>& write)
{
    const QString failure = SaveFileAtomically(path, [&write](QIODevice& file) {
        write(file);
        return true;
    });
    if (!failure.isEmpty())
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, failure));
}

void WriteFileContents(const QString& path, const QByteArray& bytes)
{
    WriteFileAtomically(path, [&](QIODevice& file) { WriteAll(file, bytes, path); });
}

void WriteAll(QIODevice& file, const QByteArray& bytes, const QString& path)
{
    if (file.write(bytes) != bytes.size())
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, file.errorString()));
}

void WriteFilesAtomically(const QStringList& paths, const std::function<void(int, QIODevice&)>& write)
{
    const QString failure = SaveFilesAtomically(paths, [&write](int index, QIODevice& file) {
        write(index, file);
        return true;
    });
    if (!failure.isEmpty())
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(paths.value(0), failure));
}

QString SideFileName(const QString& path, const QString& tail)
{
    const QFileInfo info(path);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + tail;
}

QStringList PageFileNames(const QString& path, int pageCount)
{
    QStringList files{path};
    const QString suffix = QLatin1Char('.') + QFileInfo(path).suffix();
    for (int page = 2; page <= pageCount; ++page)
        files.append(SideFileName(path, QStringLiteral("_%1").arg(page) + suffix));
    return files;
}
