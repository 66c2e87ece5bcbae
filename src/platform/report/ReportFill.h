#pragma once
#include "ReportDefinition.h"
#include "ReportDocument.h"

// The engine's message on the page of a report whose source has no rows.
QString NoDataMessage();

// Runs a report: its before-print handler, the data pass (groups and sums),
// then the layout pass that places the bands on pages, `parameters` printed
// by the texts that name them. The sources are left on the rows they were on.
ReportDocument FillReport(Report& report, const ReportParameters& parameters = {});
