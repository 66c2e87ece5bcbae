/*
 * Reads and writes the job options Qt's print engine keeps under one private property key, as a
 * flat name, value list, and finds why the print system refused a job just handed over. Refusal
 * and printer presence each go through a replaceable function held in a function-local static; an
 * empty one falls back to the CUPS library's last error or to Qt's list of printer names.
 */
#include "ReportPrintSystem.h"

#include <QLibrary>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <utility>

namespace {

// The printer property where Qt's CUPS support keeps the job options.
constexpr auto JobOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// A function-local static exists from its first call, whatever order the program's other statics
// start in.
PrintJobRefusal& refusalSeam()
{
    static PrintJobRefusal current;
    return current;
}

PrinterPresence& presenceSeam()
{
    static PrinterPresence current;
    return current;
}

// The CUPS library's answer to the last request of this thread: Qt's CUPS
// printer hands the job over when its painter ends, and ignores the answer.
PrintRefusal cupsRefusal()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    using LastError = int (*)();
    using LastErrorString = const char* (*)();
    // Loads the CUPS library of major version 2 at run time; when either symbol cannot be resolved
    // there is no refusal to report.
    QLibrary cups(QStringLiteral("cups"), 2);
    const auto lastError = reinterpret_cast<LastError>(cups.resolve("cupsLastError"));
    const auto lastErrorString = reinterpret_cast<LastErrorString>(cups.resolve("cupsLastErrorString"));
    if (!lastError || !lastErrorString)
        return {};
    const int status = lastError();
    constexpr int FirstError = 0x0400;     // IPP client-error-bad-request
    constexpr int InternalError = 0x0500;  // also what the library says when it cannot connect
    constexpr int ServiceUnavailable = 0x0503;
    // IPP statuses below this are successes or informational, so the job counts as taken.
    if (status < FirstError)
        return {};
    // The cause tells no answer (0x0500, 0x0503) apart from a refusal; the detail is the library's
    // own text, trimmed.
    return {status == InternalError || status == ServiceUnavailable
                ? QStringLiteral("o sistema de impressão não respondeu")
                : QStringLiteral("o sistema de impressão recusou o trabalho"),
            QString::fromUtf8(lastErrorString()).trimmed()};
#else
    return {};
#endif
}

}  // namespace

QStringList PrintSystemOptions(const QPrinter& printer)
{
    return printer.printEngine()->property(JobOptionsKey).toStringList();
}

void SetPrintSystemOptions(QPrinter& printer, const QStringList& options)
{
    printer.printEngine()->setProperty(JobOptionsKey, options);
}

QString PrintSystemOption(const QStringList& options, const QString& name)
{
    // Walks name, value pairs; the first match wins, and a trailing name without a value is
    // ignored.
    for (qsizetype at = 0; at + 1 < options.size(); at += 2)
        if (options[at] == name)
            return options[at + 1];
    return {};
}

QStringList WithoutPageSelection(const QStringList& options)
{
    // Keeps pairs whole: {"page-ranges","1-3","sides","one-sided"} gives {"sides","one-sided"}; an
    // unpaired last element is dropped.
    QStringList kept;
    for (qsizetype at = 0; at + 1 < options.size(); at += 2)
        if (options[at] != QLatin1String("page-ranges") && options[at] != QLatin1String("page-set"))
            kept << options[at] << options[at + 1];
    return kept;
}

PrintRefusal PrintSystemRefusal(const QPrinter& printer)
{
    if (refusalSeam())
        return refusalSeam()(printer);
    // A set seam answers for every printer; otherwise a PDF or file output has no print-system
    // answer to read.
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty())
        return {};
    return cupsRefusal();
}

PrintJobRefusal SetPrintJobRefusal(PrintJobRefusal refusal)
{
    // Answers the previous seam, so a test can put it back.
    return std::exchange(refusalSeam(), std::move(refusal));
}

bool PrinterInstalled()
{
    if (presenceSeam())
        return presenceSeam()();
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

PrinterPresence SetPrinterPresence(PrinterPresence presence)
{
    return std::exchange(presenceSeam(), std::move(presence));
}
