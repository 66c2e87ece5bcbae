/*
 * Wraps FileSet for the report engine and turns every failure into a ReportError whose message
 * names the target path. Each file is added with a write callback that runs at once on a temporary
 * file, and the set is committed once. Adding and committing both refuse once termination has been
 * requested. Also derives the sibling names of multi-file outputs and schedules removal of
 * numbered leftovers from older outputs.
 */
#include "ReportFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QImage>
#include <QRegularExpression>

#include "ReportError.h"
#include "files/FileSet.h"
#include "files/SaveFile.h"
#include "process/Termination.h"

namespace {

QString cannotWrite(const QString& path, const QString& reason)
{
    return QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, reason);
}

// Once the program is ending on a signal nothing more is written.
void refuseWhenEnding(const QString& path)
{
    if (termination::Requested())
        throw ReportError(cannotWrite(path, QStringLiteral("o programa está sendo encerrado")));
}

}  // namespace

void AddReportFile(FileSet& files, const QString& path, const std::function<void(QIODevice&)>& write)
{
    refuseWhenEnding(path);
    // The FileSet callback returns a bool, and here it is always true, so a failing write has to
    // throw. A non-empty string returned by add is FileSet's own reason for the failure.
    const QString failure = files.add(path, [&write](QIODevice& file) {
        write(file);
        return true;
    });
    if (!failure.isEmpty())
        throw ReportError(cannotWrite(path, failure));
}

void AddReportFileContents(FileSet& files, const QString& path, const QByteArray& bytes)
{
    AddReportFile(files, path, [&](QIODevice& file) { WriteAll(file, bytes, path); });
}

void WriteAll(QIODevice& file, const QByteArray& bytes, const QString& path)
{
    // A short write counts as a failure as well as -1, so a partly written file is never accepted.
    if (file.write(bytes) != bytes.size())
        throw ReportError(cannotWrite(path, file.errorString()));
}

void ThrowWriteFailure(const QIODevice& file, const QString& path, const QString& otherwise)
{
    const QString failure = WriteFailure(file);
    // When the device holds no error text, the caller's wording is used instead.
    throw ReportError(cannotWrite(path, failure.isEmpty() ? otherwise : failure));
}

void SaveImage(QIODevice& file, const QImage& image, const char* format, int quality, const QString& path)
{
    if (!image.save(&file, format, quality))
        ThrowWriteFailure(file, path, QStringLiteral("a imagem não pôde ser codificada"));
}

void CommitReportFiles(FileSet& files, const QString& path)
{
    // Checked again at commit, because the earlier adds may have passed before the signal came.
    refuseWhenEnding(path);
    const QString failure = files.commit();
    if (!failure.isEmpty())
        throw ReportError(cannotWrite(path, failure));
}

QString SideFileName(const QString& path, const QString& tail)
{
    const QFileInfo info(path);
    // completeBaseName drops only the last suffix: "/out/a.b.html" with "_2.html" gives
    // "/out/a.b_2.html".
    return info.path() + QLatin1Char('/') + info.completeBaseName() + tail;
}

QStringList PageFileNames(const QString& path, int pageCount)
{
    QStringList files{path};
    const QString suffix = QLatin1Char('.') + QFileInfo(path).suffix();
    // Starts at 2 because the first page keeps the path unchanged: pageCount 3 gives path,
    // name_2.ext and name_3.ext.
    for (int page = 2; page <= pageCount; ++page)
        files.append(SideFileName(path, QStringLiteral("_%1").arg(page) + suffix));
    return files;
}

void RemoveOlderNumberedFiles(FileSet& files, const QString& path, const QString& tail, const QString& suffix,
                              int first, int count)
{
    // Decided at the commit, against the folder as it stands then: a run
    // that committed meanwhile may have left more numbered files.
    const QFileInfo info(path);
    // The number has 1 to 9 digits with no leading zero. "name_02.png" and ten-digit numbers never
    // match, so toInt below cannot overflow an int.
    const QRegularExpression name(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(info.completeBaseName() + tail) +
                                            QStringLiteral("([1-9][0-9]{0,8})") + QRegularExpression::escape(suffix)));
    files.removeWhere(info.absolutePath(), [name, first, count](const QString& entry) {
        const QRegularExpressionMatch match = name.match(entry);
        if (!match.hasMatch())
            return false;
        const int number = match.captured(1).toInt();
        // With first 2 and count 3, name_4 and above are removed. A name_1 file stays because page
        // numbering starts at 2, while images pass first 1.
        return number >= first && number > count;
    });
}

void RemoveOlderPageFiles(FileSet& files, const QString& path, int pageCount)
{
    // Page files use the path's own suffix and start numbering at 2, matching PageFileNames.
    RemoveOlderNumberedFiles(files, path, QStringLiteral("_"), QLatin1Char('.') + QFileInfo(path).suffix(), 2,
                             pageCount);
}
