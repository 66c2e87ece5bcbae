#pragma once
// Output of a filled report to files. Every format is an exporter, so the
// preview's "save to file" offers whatever is registered here.

#include <QList>
#include <QString>

#include "ReportDocument.h"

class ReportExporter {
public:
    virtual ~ReportExporter() = default;
    virtual QString description() const = 0;  // the file kind, as the save dialog names it
    virtual QString suffix() const = 0;       // without the dot
    // Writes the document to `path`; throws ReportError on failure.
    virtual void write(const ReportDocument& document, const QString& path) const = 0;
};

// PDF with real text (searchable, selectable), one page per report page.
class PdfExporter : public ReportExporter {
public:
    QString description() const override;
    QString suffix() const override { return QStringLiteral("pdf"); }
    void write(const ReportDocument& document, const QString& path) const override;
};

// One PNG image per page: "name.png" for a single page, otherwise "name1.png",
// "name2.png" and so on beside it.
class PngExporter : public ReportExporter {
public:
    explicit PngExporter(double dpi = 150.0) : dpi_(dpi) {}
    QString description() const override;
    QString suffix() const override { return QStringLiteral("png"); }
    void write(const ReportDocument& document, const QString& path) const override;
    static QStringList pageFiles(const QString& path, int pageCount);

private:
    double dpi_;
};

// The report archive (".raf"), the preview's "save as a report file".
class ArchiveExporter : public ReportExporter {
public:
    QString description() const override;
    QString suffix() const override { return QStringLiteral("raf"); }
    void write(const ReportDocument& document, const QString& path) const override;
};

// The registered exporters of "save to file", the default (PDF) first.
const QList<const ReportExporter*>& ReportExporters();

// Every format a report is written to by a file name: the exporters of
// "save to file", then the archive.
const QList<const ReportExporter*>& ReportFileFormats();

// The format a file name's extension selects (any case); null for an
// extension of no format.
const ReportExporter* ReportExporterFor(const QString& path);
