#pragma once
#include <QList>
#include <QPageRanges>

#include "report/ReportDocument.h"

class QPrinter;

// Whether the printer writes a file (a print to a file) rather than handing
// the job to the print system.
bool PrintsToFile(const QPrinter& printer);

// Sets the printer up for the document: its paper and orientation, no
// margins of the printer's own (the pages carry theirs), document name.
void PrepareReportPrinter(QPrinter& printer, const ReportDocument& document);

// The pages the user chose in the print dialog.
struct PageChoice {
    enum class Set { All, Odd, Even };

    QPageRanges ranges;  // page numbers from 1; empty: every page
    Set set = Set::All;  // odd or even page numbers only
    bool lastPageFirst = false;
    int copies = 1;  // copies the program draws itself (1 where the print system makes them)
    bool collate = true;
};

// The choice the print dialog left on the printer.
PageChoice PageChoiceOf(const QPrinter& printer);

// The indexes (from 0) of the pages of a document of `pageCount` pages to
// draw, in drawing order, once for each copy the program draws.
QList<int> PagesToPrint(int pageCount, const PageChoice& choice);

// Prints exactly the pages chosen on the printer, once each (the print
// system makes the copies where it can); no page choice is left for the print
// system to apply again. A print to a file writes the file whole or, when
// the write fails, leaves the older file as it was. Throws ReportError,
// naming the printer (or file) and the cause, what to check and the system's
// text, when no chosen page exists, when the printer cannot start or the file
// cannot be written, or when the job fails or the print system refuses it.
void PrintReport(const ReportDocument& document, QPrinter& printer);
