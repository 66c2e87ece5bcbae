#pragma once
// The report as an RTF document: one section per page, A4 landscape, each
// text in a frame positioned on the page, rules and shading as drawing
// shapes, images at 96 dots per inch.

#include "ReportExporters.h"

class RtfExporter : public ReportExporter {
public:
    QString description() const override;
    QString suffix() const override { return QStringLiteral("rtf"); }
    void add(const ReportDocument& document, const QString& path, FileSet& files) const override;
};

// The document as RTF text (7-bit ASCII).
QByteArray ReportAsRtf(const ReportDocument& document);
