#pragma once
// The report archive (".raf"): the filled pages serialised as they are, so a
// report can be kept and shown or printed again without its data.

#include <QString>

#include "ReportDocument.h"

// Throws ReportError when the file cannot be written.
void SaveReportArchive(const ReportDocument& document, const QString& path);

// Throws ReportError when the file cannot be read or is not an archive.
ReportDocument LoadReportArchive(const QString& path);
