#pragma once
#include "ReportDocument.h"

class Report;

// The engine's message on the page of a report whose source has no rows.
QString NoDataMessage();

// Runs a report: its before-print handler, the data pass (groups and sums),
// then the layout pass that places the bands on pages. The sources are left
// on the rows they were on.
ReportDocument FillReport(Report& report);
