#pragma once
// The report archive (".raf"): the filled pages serialised as they are, so a
// report can be kept and shown or printed again without its data.

#include <QList>
#include <QString>

#include "ReportDocument.h"
#include "ReportExporters.h"

class FileSet;

// The archive as a format, the preview's "save as a report file".
class ArchiveExporter : public ReportExporter {
public:
    QString description() const override;
    QString suffix() const override { return QStringLiteral("raf"); }
    void add(const ReportDocument& document, const QString& path, FileSet& files) const override;
};

// Every format a report is written to by a file name: the exporters of
// "save to file", then the archive.
const QList<const ReportExporter*>& ReportFileFormats();

// The format a file name's extension selects (any case); null for an
// extension of no format.
const ReportExporter* ReportExporterFor(const QString& path);

// Adds the archive file `path` to `files`; throws ReportError when it cannot
// be written.
void AddReportArchive(const ReportDocument& document, const QString& path, FileSet& files);

// Writes the archive file `path` alone; throws ReportError when it cannot be
// written.
void SaveReportArchive(const ReportDocument& document, const QString& path);

// Throws ReportError when the file cannot be read or is not an archive.
ReportDocument LoadReportArchive(const QString& path);
