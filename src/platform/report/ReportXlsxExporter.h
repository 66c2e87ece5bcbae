#pragma once
// The report as a spreadsheet (.xlsx): the texts of every page in cells, one
// row per line of text down the pages and the columns of the report's table
// across; numbers written as numbers, shown by their report pattern. Each
// column is as wide as its widest cell; a title, a period line or a footer
// that reaches over several columns on the page is merged across them or
// runs over its empty neighbours, and widens none.

#include "ReportExporters.h"

class XlsxExporter : public ReportExporter {
public:
    QString description() const override;
    QString suffix() const override { return QStringLiteral("xlsx"); }
    void add(const ReportDocument& document, const QString& path, FileSet& files) const override;
};
