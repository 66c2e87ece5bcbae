#pragma once
// The report as a spreadsheet (.xlsx): the texts of every page in cells, one
// column every 16.934 mm across the paper and one row per line of text down
// the pages; numbers written as numbers, shown by their report pattern. Each
// column is as wide as its widest cell, and at least as the paper's.

#include "ReportExporters.h"

class XlsxExporter : public ReportExporter {
public:
    QString description() const override;
    QString suffix() const override { return QStringLiteral("xlsx"); }
    void add(const ReportDocument& document, const QString& path, FileSet& files) const override;
};
