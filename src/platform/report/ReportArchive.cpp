/*
 * Writes a filled report to a binary archive, reads it back, and lists the file formats a report
 * can be saved to. The writer emits a header (magic, version, title, paper size, page count), then
 * for each page an op count followed by tagged records from writeOp. The reader checks the header
 * and mirrors that order through readOp; it rejects an unknown tag, a bad alignment, a stream
 * error or trailing bytes. ArchiveExporter places the archive among the exporters that
 * ReportExporterFor searches by suffix.
 */
#include "ReportArchive.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

#include "ReportError.h"
#include "ReportFiles.h"

namespace {

constexpr quint32 kMagic = 0x4B524146;  // "KRAF"
// The reader accepts only this exact version, so an archive written with another version is
// refused as invalid.
constexpr quint16 kVersion = 3;
enum OpTag : quint8 { TextTag = 1, LineTag, BoxTag, ImageTag };

QDataStream& operator<<(QDataStream& out, const ReportFont& font)
{
    return out << font.family << font.pointSize << font.bold << font.italic;
}

QDataStream& operator>>(QDataStream& in, ReportFont& font)
{
    return in >> font.family >> font.pointSize >> font.bold >> font.italic;
}

void writeOp(QDataStream& out, const PageOp& op)
{
    // Each op is a one-byte tag followed by that kind's fields, in the order readOp reads them.
    // The optional value goes out as a flag plus a double (0.0 when absent), so a text record
    // always has the same layout.
    if (auto* text = std::get_if<PageText>(&op))
        out << quint8(TextTag) << text->rect << text->text << text->font << quint8(text->align) << text->pageCount
            << text->clip << text->value.has_value() << text->value.value_or(0.0) << text->pattern;
    else if (auto* line = std::get_if<PageLine>(&op))
        out << quint8(LineTag) << line->line << line->widthPt;
    else if (auto* box = std::get_if<PageBox>(&op))
        out << quint8(BoxTag) << box->rect << box->fill;
    else if (auto* image = std::get_if<PageImage>(&op))
        out << quint8(ImageTag) << image->rect << image->image;
}

bool readOp(QDataStream& in, PageOp& op)
{
    quint8 tag = 0;
    in >> tag;
    // If the stream runs short inside a record, the op still comes back filled with defaults and
    // true; the caller's status checks then reject the file.
    switch (tag) {
    case TextTag: {
        PageText text;
        quint8 align = 0;
        bool number = false;
        double value = 0.0;
        in >> text.rect >> text.text >> text.font >> align >> text.pageCount >> text.clip >> number >> value >>
            text.pattern;
        if (number)
            text.value = value;
        // Values above TextAlign::Right are rejected, so a corrupt byte never becomes an alignment
        // outside the enum.
        if (align > quint8(TextAlign::Right))
            return false;
        text.align = TextAlign(align);
        op = text;
        return true;
    }
    case LineTag: {
        PageLine line;
        in >> line.line >> line.widthPt;
        op = line;
        return true;
    }
    case BoxTag: {
        PageBox box;
        in >> box.rect >> box.fill;
        op = box;
        return true;
    }
    case ImageTag: {
        PageImage image;
        in >> image.rect >> image.image;
        op = image;
        return true;
    }
    default: return false;
    }
}

}  // namespace

void AddReportArchive(const ReportDocument& document, const QString& path, FileSet& files)
{
    AddReportFile(files, path, [&](QIODevice& file) {
        QDataStream out(&file);
        // Both sides pin the same QDataStream version, so the encoding of QString, QRectF, QImage
        // and the rest does not depend on the running Qt's default.
        out.setVersion(QDataStream::Qt_6_0);
        out << kMagic << kVersion << document.title << document.paperSize << qint32(document.pageCount());
        for (const ReportPage& page : document.pages) {
            out << qint32(page.ops.size());
            for (const PageOp& op : page.ops)
                writeOp(out, op);
        }
        // A failed encode reports a write failure from inside the callback that fills the file.
        if (out.status() != QDataStream::Ok)
            ThrowWriteFailure(file, path, QStringLiteral("o relatório não pôde ser codificado"));
    });
}

void SaveReportArchive(const ReportDocument& document, const QString& path)
{
    ArchiveExporter().write(document, path);
}

ReportDocument LoadReportArchive(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, file.errorString()));
    // Built once and thrown from each check below, so every kind of malformed file gives the same
    // message.
    const ReportError invalid(QStringLiteral("O arquivo %1 não é um arquivo de relatório válido").arg(path));
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    ReportDocument document;
    qint32 pageCount = 0;
    in >> magic >> version;
    if (magic != kMagic || version != kVersion)
        throw invalid;
    in >> document.title >> document.paperSize >> pageCount;
    // Counts come from the file: read item by item, never reserve by them.
    for (qint32 p = 0; p < pageCount && in.status() == QDataStream::Ok; ++p) {
        ReportPage page;
        qint32 opCount = 0;
        in >> opCount;
        for (qint32 i = 0; i < opCount && in.status() == QDataStream::Ok; ++i) {
            PageOp op;
            if (!readOp(in, op))
                throw invalid;
            page.ops.append(std::move(op));
        }
        document.pages.append(std::move(page));
    }
    // A negative page count makes the loop run zero times and is caught here; atEnd rejects a file
    // with bytes after the last page.
    if (in.status() != QDataStream::Ok || pageCount < 0 || !in.atEnd())
        throw invalid;
    return document;
}

QString ArchiveExporter::description() const
{
    return QString::fromUtf8("Arquivo de relatório");
}

void ArchiveExporter::add(const ReportDocument& document, const QString& path, FileSet& files) const
{
    AddReportArchive(document, path, files);
}

const QList<const ReportExporter*>& ReportFileFormats()
{
    // Both statics are built on the first call only. Exporters come before the archive, so on a
    // shared suffix ReportExporterFor returns the exporter.
    static const ArchiveExporter archive;
    static const QList<const ReportExporter*> formats = ReportExporters() + QList<const ReportExporter*>{&archive};
    return formats;
}

const ReportExporter* ReportExporterFor(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    for (const ReportExporter* format : ReportFileFormats())
        if (suffix.compare(format->suffix(), Qt::CaseInsensitive) == 0)
            return format;
    return nullptr;
}
