// Fuzz target: the input is a report archive file. Loading it gives a
// document or ReportError; a document saved and loaded again saves to the
// same bytes.

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "report/ReportArchive.h"
#include "report/ReportError.h"

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString input = folder.filePath(QStringLiteral("input.raf"));
    const QString first = folder.filePath(QStringLiteral("first.raf"));
    const QString second = folder.filePath(QStringLiteral("second.raf"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != qint64(size))
            std::abort();
    }
    ReportDocument document;
    try {
        document = LoadReportArchive(input);
    } catch (const ReportError&) {
        return 0;
    }
    SaveReportArchive(document, first);
    SaveReportArchive(LoadReportArchive(first), second);
    if (contents(first) != contents(second))
        std::abort();
    return 0;
}
