#include "ReportPrinting.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "ReportPrintSystem.h"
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

// The same when the printer or the file it writes failed.
QString adviceFor(const QPrinter& printer)
{
    return PrintsToFile(printer) ? QStringLiteral(
                                       "Verifique se a pasta do arquivo existe e se você pode gravar nela, "
                                       "ou escolha outro arquivo.")
                                 : printerAdvice();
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

    QPainter painter;
    if (!painter.begin(&printer))
        failPrint(printer,
                  PrintsToFile(printer) ? QStringLiteral("o arquivo não pôde ser criado")
                                        : QStringLiteral("a impressora não pôde ser iniciada"),
                  adviceFor(printer));
    bool drawn = true;
    for (qsizetype at = 0; drawn && at < pages.size(); ++at) {
        drawn = at == 0 || printer.newPage();
        if (drawn)
            DrawReportPage(painter, document, pages[at]);
    }
    const bool ended = painter.end();
    if (!drawn || !ended || jobFailed(printer))
        failPrint(printer, QStringLiteral("o trabalho de impressão falhou"), adviceFor(printer));
    const PrintRefusal refusal = PrintSystemRefusal(printer);
    if (!refusal.cause.isEmpty())
        failPrint(printer, refusal.cause, printerAdvice(), refusal.detail);
}
