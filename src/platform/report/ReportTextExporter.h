#pragma once
// The report as plain text for a printer of fixed pitch: each page on a grid
// of 10 characters per inch and 6 lines per inch, a form feed between pages,
// UTF-8.

#include "ReportExporters.h"

class TextExporter : public ReportExporter {
public:
    QString description() const override;
    QString suffix() const override { return QStringLiteral("txt"); }
    void add(const ReportDocument& document, const QString& path, FileSet& files) const override;
};

// The pages as that text.
QString ReportAsText(const ReportDocument& document);
