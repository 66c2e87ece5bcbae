#pragma once
// The one drawing routine: paints a page of a filled report on any painter
// (screen, printer, PDF, image). The painter's coordinates are its device's
// pixels, at the device's resolution, with the paper's top-left corner at 0,0.

#include <QImage>
#include <QPageLayout>

#include "ReportDocument.h"

class QPainter;

void DrawReportPage(QPainter& painter, const ReportDocument& document, int pageIndex);

// A page drawn on a white image of `dpi` dots per inch.
QImage RenderReportPage(const ReportDocument& document, int pageIndex, double dpi);

// The paper of the document, without margins (the pages carry their own),
// in the orientation its size has.
QPageLayout ReportPageLayout(const ReportDocument& document);
