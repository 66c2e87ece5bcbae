#pragma once
// What the printer hands to the print system beside the pages: the job
// options a print dialog sets on it (CUPS options, such as "page-ranges" and
// "page-set"), and the print system's answer when the job is handed over.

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
// (its painter ended); empty when it took the job or the job went to a file.
using PrintJobRefusal = std::function<QString(const QPrinter&)>;
QString PrintSystemRefusal(const QPrinter& printer);

// Replaces how the refusal is found (tests); an empty function stands for
// the print system's own answer. Answers the one in place.
PrintJobRefusal SetPrintJobRefusal(PrintJobRefusal refusal);
