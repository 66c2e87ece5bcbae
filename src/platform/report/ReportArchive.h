#pragma once
// The report archive (".raf"): the filled pages serialised as they are, so a
// report can be kept and shown or printed again without its data.

#include <QString>

#include "ReportDocument.h"

class FileSet;

// Adds the archive file `path` to `files`; throws ReportError when it cannot
// be written.
void AddReportArchive(const ReportDocument& document, const QString& path, FileSet& files);

// Writes the archive file `path` alone; throws ReportError when it cannot be
// written.
void SaveReportArchive(const ReportDocument& document, const QString& path);

// Throws ReportError when the file cannot be read or is not an archive.
ReportDocument LoadReportArchive(const QString& path);
