#include "ReportPrinting.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

#include "ReportPrintSystem.h"
#include "files/SaveFile.h"
#include "report/ReportError.h"
#include "report/ReportPainter.h"

namespace {

// The printer as the user knows it: the file it writes, or its name.
QString printerLabel(const QPrinter& printer)
{
    return PrintsToFile(printer) ? printer.outputFileName() : printer.printerName();
}

// What the user can check when the printer or the print system failed.
QString printerAdvice()
{
    return QStringLiteral(
        "Verifique se a impressora está ligada, conectada e pronta, e se o serviço de impressão "
        "(CUPS) está em funcionamento; depois imprima de novo.");
}

// The same when the file printed into could not be written.
QString fileAdvice()
{
    return QStringLiteral(
        "Verifique se a pasta do arquivo existe, se você pode gravar nela e se há espaço livre no "
        "disco, ou escolha outro arquivo.");
}

// Throws the failure: what failed and why, what the user can check, and last
// the print system's own text when there is one.
[[noreturn]] void failPrint(const QPrinter& printer, const QString& cause, const QString& advice,
                            const QString& detail = {})
{
    QString text = QStringLiteral("Não foi possível imprimir em \"%1\": %2.").arg(printerLabel(printer), cause);
    if (!advice.isEmpty())
        text += QStringLiteral("\n\n") + advice;
    if (!detail.isEmpty())
        text += QStringLiteral("\n\nDetalhe: ") + detail;
    throw ReportError(text);
}

bool jobFailed(const QPrinter& printer)
{
    return printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted;
}

// Draws the pages, in order, one to a sheet; answers false when the device
// could not start a new sheet.
bool drawPages(QPainter& painter, QPagedPaintDevice& device, const ReportDocument& document, const QList<int>& pages)
{
    for (qsizetype at = 0; at < pages.size(); ++at) {
        if (at > 0 && !device.newPage())
            return false;
        DrawReportPage(painter, document, pages[at]);
    }
    return true;
}

// A print to a file: the pages drawn as the printer would draw them (its
// paper, resolution and document name), into a PDF written by the program's
// one file writer, so that a failed write keeps the older file and is told.
void printToFile(const ReportDocument& document, const QPrinter& printer, const QList<int>& pages)
{
    bool begun = true;
    const QString failure = SaveFileAtomically(printer.outputFileName(), [&](QIODevice& file) {
        QPdfWriter pdf(&file);
        pdf.setTitle(printer.docName());
        pdf.setCreator(printer.creator());
        pdf.setResolution(printer.resolution());
        // The printer draws from the paper's corner; so does a PDF without margins.
        pdf.setPageLayout(
            QPageLayout(printer.pageLayout().pageSize(), printer.pageLayout().orientation(), QMarginsF()));
        QPainter painter;
        begun = painter.begin(&pdf);
        if (!begun)
            return false;
        const bool drawn = drawPages(painter, pdf, document, pages);
        return painter.end() && drawn;
    });
    if (!begun)
        failPrint(printer, QStringLiteral("o arquivo não pôde ser criado"), fileAdvice());
    if (!failure.isEmpty())
        failPrint(printer, QStringLiteral("o arquivo não pôde ser gravado"), fileAdvice(), failure);
}

}  // namespace

bool PrintsToFile(const QPrinter& printer)
{
    return !printer.outputFileName().isEmpty();
}

void PrepareReportPrinter(QPrinter& printer, const ReportDocument& document)
{
    printer.setFullPage(true);
    printer.setPageLayout(ReportPageLayout(document));
    printer.setDocName(document.title);
    printer.setFromTo(1, document.pageCount());
}

PageChoice PageChoiceOf(const QPrinter& printer)
{
    PageChoice choice;
    const bool range = printer.printRange() == QPrinter::PageRange && !printer.pageRanges().isEmpty();
    if (range)
        choice.ranges = printer.pageRanges();
    const QString set = PrintSystemOption(PrintSystemOptions(printer), QStringLiteral("page-set"));
    if (set == QLatin1String("odd") || set == QLatin1String("even")) {
        // The dialog words odd and even for a job that starts at the first
        // page chosen: from an even page it says the opposite of the choice.
        const bool flipped = range && choice.ranges.firstPage() % 2 == 0;
        choice.set = (set == QLatin1String("odd")) != flipped ? PageChoice::Set::Odd : PageChoice::Set::Even;
    }
    choice.lastPageFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    choice.copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    choice.collate = printer.collateCopies();
    return choice;
}

QList<int> PagesToPrint(int pageCount, const PageChoice& choice)
{
    QList<int> pages;
    for (int page = 1; page <= pageCount; ++page) {
        const bool inSet =
            choice.set == PageChoice::Set::All || (page % 2 == 1) == (choice.set == PageChoice::Set::Odd);
        if (inSet && (choice.ranges.isEmpty() || choice.ranges.contains(page)))
            pages.append(page - 1);
    }
    if (choice.lastPageFirst)
        std::reverse(pages.begin(), pages.end());
    QList<int> copies;
    if (choice.collate) {
        for (int copy = 0; copy < choice.copies; ++copy)
            copies.append(pages);
    } else {
        for (int page : pages)
            copies.append(QList<int>(choice.copies, page));
    }
    return copies;
}

void PrintReport(const ReportDocument& document, QPrinter& printer)
{
    const QList<int> pages = PagesToPrint(document.pageCount(), PageChoiceOf(printer));
    if (pages.isEmpty())
        failPrint(printer,
                  QStringLiteral("nenhuma das páginas escolhidas está no relatório, que tem %1 página(s)")
                      .arg(document.pageCount()),
                  {});
    // The pages drawn are the ones chosen; the print system must not pick
    // among them a second time.
    SetPrintSystemOptions(printer, WithoutPageSelection(PrintSystemOptions(printer)));

    if (PrintsToFile(printer)) {
        printToFile(document, printer, pages);
    } else {
        QPainter painter;
        if (!painter.begin(&printer))
            failPrint(printer, QStringLiteral("a impressora não pôde ser iniciada"), printerAdvice());
        const bool drawn = drawPages(painter, printer, document, pages);
        const bool ended = painter.end();
        if (!drawn || !ended || jobFailed(printer))
            failPrint(printer, QStringLiteral("o trabalho de impressão falhou"), printerAdvice());
    }
    const PrintRefusal refusal = PrintSystemRefusal(printer);
    if (!refusal.cause.isEmpty())
        failPrint(printer, refusal.cause, printerAdvice(), refusal.detail);
}
