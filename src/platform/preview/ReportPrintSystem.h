#pragma once
// What the printer hands to the print system beside the pages: the job
// options a print dialog sets on it (CUPS options, such as "page-ranges" and
// "page-set"), and the print system's answer when the job is handed over;
// and whether the print system offers any printer at all.

#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;

// The printer's print-system job options as name, value, name, value...;
// empty where the printer has none.
QStringList PrintSystemOptions(const QPrinter& printer);
void SetPrintSystemOptions(QPrinter& printer, const QStringList& options);

// The value of option `name` in a name, value... list; empty when absent.
QString PrintSystemOption(const QStringList& options, const QString& name);

// The options without those that pick pages ("page-ranges", "page-set").
QStringList WithoutPageSelection(const QStringList& options);

// Why the print system refused the job the printer has just handed it
// (its painter ended): the cause in the program's words and the print
// system's own text; no cause when it took the job or the job went to a file.
struct PrintRefusal {
    QString cause;
    QString detail;
};
using PrintJobRefusal = std::function<PrintRefusal(const QPrinter&)>;
PrintRefusal PrintSystemRefusal(const QPrinter& printer);

// Replaces how the refusal is found (tests); an empty function stands for
// the print system's own answer. Answers the one in place.
PrintJobRefusal SetPrintJobRefusal(PrintJobRefusal refusal);

// Whether the print system offers a printer: none where no printer is
// installed or the print service is not running.
using PrinterPresence = std::function<bool()>;
bool PrinterInstalled();

// Replaces how printers are looked for (tests); an empty function stands for
// the print system's list. Answers the one in place.
PrinterPresence SetPrinterPresence(PrinterPresence presence);
