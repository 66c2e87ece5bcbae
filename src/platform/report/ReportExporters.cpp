/*
 * Implements the PDF and image exporters and the shared write path. write gathers an exporter's
 * files into one FileSet through add and then commits them together, so no target changes until
 * every file has been produced. The PDF exporter draws every page through one QPainter on a
 * QPdfWriter. The image exporter renders each page to its own file and marks stale numbered page
 * files for removal. PaletteImage and ExportedImage reduce images to an 8-bit palette, and
 * ReportExporters holds one static instance of each format.
 */
#include "ReportExporters.h"

#include <cstring>

#include <QPainter>
#include <QPdfWriter>

#include "ReportError.h"
#include "ReportFiles.h"
#include "ReportHtmlExporter.h"
#include "ReportPainter.h"
#include "ReportRtfExporter.h"
#include "ReportTextExporter.h"
#include "ReportXlsxExporter.h"
#include "files/FileSet.h"

namespace {
// Dots per inch given to QPdfWriter before the painter begins on it.
constexpr int kPdfResolution = 1200;
constexpr int kJpegQuality = 90;
}  // namespace

QString PdfExporter::description() const
{
    return QStringLiteral("Arquivo PDF");
}

void ReportExporter::write(const ReportDocument& document, const QString& path) const
{
    FileSet files;
    // If add throws, commit is never reached and the set is left uncommitted.
    add(document, path, files);
    CommitReportFiles(files, path);
}

void PdfExporter::add(const ReportDocument& document, const QString& path, FileSet& files) const
{
    AddReportFile(files, path, [&](QIODevice& file) {
        QPdfWriter pdf(&file);
        pdf.setTitle(document.title);
        pdf.setCreator(document.title);
        pdf.setResolution(kPdfResolution);
        pdf.setPageLayout(ReportPageLayout(document));
        QPainter painter;
        // begin fails when the writer cannot start on the device; this is reported as an error
        // rather than producing an empty file.
        if (!painter.begin(&pdf))
            throw ReportError(QStringLiteral("Não foi possível gerar o PDF %1").arg(path));
        for (int page = 0; page < document.pageCount(); ++page) {
            // The writer already has a first page once the painter begins, so only the later pages
            // need newPage.
            if (page > 0)
                pdf.newPage();
            DrawReportPage(painter, document, page);
        }
        painter.end();
    });
}

QString ImageExporter::description() const
{
    switch (format_) {
    case Bmp: return QStringLiteral("Imagem BMP");
    case Jpeg: return QStringLiteral("Imagem JPEG");
    // Png falls out of the switch to the return below, which also covers any value outside the
    // enum.
    case Png: break;
    }
    return QStringLiteral("Imagem PNG");
}

QString ImageExporter::suffix() const
{
    switch (format_) {
    case Bmp: return QStringLiteral("bmp");
    case Jpeg: return QStringLiteral("jpg");
    case Png: break;
    }
    return QStringLiteral("png");
}

void ImageExporter::add(const ReportDocument& document, const QString& path, FileSet& files) const
{
    // One name per page: the path itself, then name_2, name_3 and so on beside it.
    const QStringList pages = PageFileNames(path, document.pageCount());
    const QByteArray kind = suffix().toLatin1();
    for (int page = 0; page < pages.size(); ++page) {
        AddReportFile(files, pages[page], [&](QIODevice& file) {
            QImage image = RenderReportPage(document, page, kExportDpi);
            // PNG and BMP are reduced to a palette. JPEG is encoded from the full-colour render at
            // quality 90, and the other formats pass -1 for the writer's default quality.
            if (format_ != Jpeg)
                image = PaletteImage(image);
            SaveImage(file, image, kind.constData(), format_ == Jpeg ? kJpegQuality : -1, pages[page]);
        });
    }
    // Marks for removal the name_N files above the new page count that an older export left; they
    // are removed when the set commits.
    RemoveOlderPageFiles(files, path, document.pageCount());
}

QImage PaletteImage(const QImage& image)
{
    QImage palette = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    // Rows are stored on whole words and the conversion leaves the bytes past
    // a row's last pixel as the memory held them; a BMP file carries them, so
    // they are zeroed: the file then holds the page and nothing else.
    const qsizetype pixels = palette.width();  // a byte each
    // pixels is the number of bytes a row uses, and the rest of bytesPerLine is padding: with a
    // width of 101, each row is 104 bytes, so 3 bytes are zeroed.
    for (int y = 0; y < palette.height(); ++y)
        std::memset(palette.scanLine(y) + pixels, 0, static_cast<size_t>(palette.bytesPerLine() - pixels));
    return palette;
}

QImage ExportedImage(const PageImage& image)
{
    // The image's box is converted from millimetres to pixels at 96 dpi, so a box 50.8 mm wide
    // becomes 192 pixels. The minimum of 1 keeps a tiny box from giving an empty size.
    const QSize size(qMax(1, qRound(image.rect.width() / 25.4 * kExportDpi)),
                     qMax(1, qRound(image.rect.height() / 25.4 * kExportDpi)));
    // IgnoreAspectRatio is used because the rect is already fitted to the image's proportions.
    return PaletteImage(image.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

const QList<const ReportExporter*>& ReportExporters()
{
    // Function-local statics are built on the first call and live until the program exits, so the
    // returned pointers stay valid; the list order puts PDF first as the default.
    static const PdfExporter pdf;
    static const HtmlExporter html(HtmlExporter::Html);
    static const HtmlExporter xhtml(HtmlExporter::Xhtml);
    static const RtfExporter rtf;
    static const XlsxExporter xlsx;
    static const ImageExporter png(ImageExporter::Png);
    static const ImageExporter bmp(ImageExporter::Bmp);
    static const ImageExporter jpeg(ImageExporter::Jpeg);
    static const TextExporter text;
    static const QList<const ReportExporter*> exporters{&pdf, &html, &xhtml, &rtf, &xlsx, &png, &bmp, &jpeg, &text};
    return exporters;
}
