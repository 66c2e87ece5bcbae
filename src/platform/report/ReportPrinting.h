#pragma once
#include "ReportDocument.h"

class QPrinter;

// Sets the printer up for the document: its paper and orientation, no
// margins of the printer's own (the pages carry theirs), document name.
void PrepareReportPrinter(QPrinter& printer, const ReportDocument& document);

// Prints the document's pages, or the range the printer was given.
// Throws ReportError when the printer cannot be started.
void PrintReport(const ReportDocument& document, QPrinter& printer);
