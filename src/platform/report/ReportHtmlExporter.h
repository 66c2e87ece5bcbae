#pragma once
// The report as web pages: one file per page ("name.html", "name_2.html"...),
// texts, lines and boxes placed in millimetres as on paper, the images as
// 8-bit files beside the pages, and links "<<" and ">>" between the pages.
// The XHTML kind is well-formed XML.

#include "ReportExporters.h"

class HtmlExporter : public ReportExporter {
public:
    enum Kind { Html, Xhtml };
    explicit HtmlExporter(Kind kind) : kind_(kind) {}
    QString description() const override;
    QString suffix() const override;
    void add(const ReportDocument& document, const QString& path, FileSet& files) const override;

private:
    Kind kind_;
};
