#pragma once
#include "ReportDefinition.h"
#include "ReportDocument.h"

// The engine's message on the page of a report whose source has no rows.
QString NoDataMessage();

// Runs a report: the data pass (groups and sums), then the layout pass that
// places the bands on pages, `parameters` printed by the texts that name
// them. The handlers change this fill's own state, never the definition, so
// every fill of a definition starts alike. The sources are left on the rows
// they were on.
ReportDocument FillReport(const Report& report, const ReportParameters& parameters = {});
