#pragma once
// Output of a filled report to files. Every format is an exporter, so the
// preview's "save to file" offers whatever is registered here. Every
// exporter adds its files to a set of files committed as one: a failure
// throws ReportError and changes no file, and a format of several files
// writes all of them or none, taking away the pages and images an older
// output of the same name had beyond the new ones.

#include <QImage>
#include <QList>
#include <QString>

#include "ReportDocument.h"

class FileSet;

class ReportExporter {
public:
    virtual ~ReportExporter() = default;
    virtual QString description() const = 0;  // the file kind, as the save dialog names it
    virtual QString suffix() const = 0;       // without the dot
    // Adds the document's files, written to `path`, to `files`, to be
    // committed with the rest of the set; throws ReportError on failure.
    virtual void add(const ReportDocument& document, const QString& path, FileSet& files) const = 0;
    // Writes the document to `path`, its files committed together; throws
    // ReportError on failure.
    void write(const ReportDocument& document, const QString& path) const;
};

// PDF with real text (searchable, selectable), one page per report page.
class PdfExporter : public ReportExporter {
public:
    QString description() const override;
    QString suffix() const override { return QStringLiteral("pdf"); }
    void add(const ReportDocument& document, const QString& path, FileSet& files) const override;
};

// One image per page at 96 dots per inch, in colour: 8-bit PNG and BMP, or
// JPEG. The files are "name.png", "name_2.png"... (PageFileNames).
class ImageExporter : public ReportExporter {
public:
    enum Format { Png, Bmp, Jpeg };
    explicit ImageExporter(Format format) : format_(format) {}
    QString description() const override;
    QString suffix() const override;
    void add(const ReportDocument& document, const QString& path, FileSet& files) const override;

private:
    Format format_;
};

// The resolution of the images the exporters write.
inline constexpr double kExportDpi = 96.0;

// An image with a palette of at most 256 colours (8 bits a pixel).
QImage PaletteImage(const QImage& image);

// A page's image as the exporters write it beside their text: at
// kExportDpi for the size it takes on the page, with a palette.
QImage ExportedImage(const PageImage& image);

// The registered exporters of "save to file", the default (PDF) first. The
// report archive (ReportArchive.h) is a format of its own besides them.
const QList<const ReportExporter*>& ReportExporters();
