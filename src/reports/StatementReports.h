#pragma once
// The report table: one row per statement, keyed by its row of the
// statement table, with the statement's frame and its report.

#include <memory>

#include "StatementReport.h"

struct StatementReportRow {
    StatementFrame frame;
    std::unique_ptr<StatementReport> (*create)();  // the report on datasets of its own
};

// The report row of a statement.
const StatementReportRow& StatementReportRowOf(Statement statement);

// The report of a statement on datasets of its own.
std::unique_ptr<StatementReport> CreateStatementReport(const StatementRun& run);

// The report of a statement alone, for a headless tool (a QGuiApplication
// on the offscreen platform will do), the footer's version set as the main
// window sets it. Null when its report has no body yet.
std::unique_ptr<StatementReport> CreateHeadlessStatementReport(const StatementRun& run);
