/*
 * Sends a document to a QPrinter. PrepareReportPrinter is meant to run before the print dialog,
 * setting paper, name and page range; PrintReport then draws the chosen pages through
 * DrawReportPage.
 */
#include "ReportPrinting.h"

#include <QPainter>
#include <QPrinter>

#include "ReportError.h"
#include "ReportPainter.h"

void PrepareReportPrinter(QPrinter& printer, const ReportDocument& document)
{
    printer.setFullPage(true);
    printer.setPageLayout(ReportPageLayout(document));
    printer.setDocName(document.title);
    // Limits the printer's page range to the document's pages, counted from 1.
    printer.setFromTo(1, document.pageCount());
}

void PrintReport(const ReportDocument& document, QPrinter& printer)
{
    int first = 1;
    int last = document.pageCount();
    // A page range replaces the whole document only when the dialog gave a start page. The end
    // page is cut at the page count, and a range that begins after its end prints no pages.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = qMax(1, printer.fromPage());
        last = qMin(last, printer.toPage());
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão"));
    for (int page = first; page <= last; ++page) {
        // Every page after the first starts a new sheet. Printer pages count from 1, while
        // document pages count from 0.
        if (page > first)
            printer.newPage();
        DrawReportPage(painter, document, page - 1);
    }
    painter.end();
}
