#include "ReportExporters.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>

#include "ReportArchive.h"
#include "ReportError.h"
#include "ReportFiles.h"
#include "ReportPainter.h"

namespace {
constexpr int kPdfResolution = 1200;
}

QString PdfExporter::description() const
{
    return QStringLiteral("Arquivo PDF");
}

void PdfExporter::write(const ReportDocument& document, const QString& path) const
{
    WriteFileAtomically(path, [&](QIODevice& file) {
        QPdfWriter pdf(&file);
        pdf.setTitle(document.title);
        pdf.setCreator(document.title);
        pdf.setResolution(kPdfResolution);
        pdf.setPageLayout(ReportPageLayout(document));
        QPainter painter;
        if (!painter.begin(&pdf))
            throw ReportError(QStringLiteral("Não foi possível gerar o PDF %1").arg(path));
        for (int page = 0; page < document.pageCount(); ++page) {
            if (page > 0)
                pdf.newPage();
            DrawReportPage(painter, document, page);
        }
        painter.end();
    });
}

QString PngExporter::description() const
{
    return QStringLiteral("Imagem PNG");
}

QStringList PngExporter::pageFiles(const QString& path, int pageCount)
{
    if (pageCount <= 1)
        return {path};
    const QFileInfo info(path);
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
    QStringList files;
    for (int page = 1; page <= pageCount; ++page)
        files.append(stem + QString::number(page) + QStringLiteral(".png"));
    return files;
}

void PngExporter::write(const ReportDocument& document, const QString& path) const
{
    const QStringList files = pageFiles(path, document.pageCount());
    for (int page = 0; page < document.pageCount(); ++page) {
        const QImage image = RenderReportPage(document, page, dpi_);
        WriteFileAtomically(files[page], [&](QIODevice& file) {
            if (!image.save(&file, "PNG"))
                throw ReportError(QStringLiteral("Não foi possível gravar a imagem %1").arg(files[page]));
        });
    }
}

QString ArchiveExporter::description() const
{
    return QString::fromUtf8("Arquivo de relatório");
}

void ArchiveExporter::write(const ReportDocument& document, const QString& path) const
{
    SaveReportArchive(document, path);
}

const QList<const ReportExporter*>& ReportExporters()
{
    static const PdfExporter pdf;
    static const PngExporter png;
    static const QList<const ReportExporter*> exporters{&pdf, &png};
    return exporters;
}

const QList<const ReportExporter*>& ReportFileFormats()
{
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
