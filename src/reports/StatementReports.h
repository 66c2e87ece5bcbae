#pragma once
// The statements' reports by key, for the windows and the headless tools.

#include <QString>
#include <memory>

#include "StatementReport.h"

// The report of a statement ("1" ... "5.1" ... "9") on datasets of its own;
// null for any other key.
std::unique_ptr<StatementReport> CreateStatementReport(const QString& statement);

// The report of a statement alone, for a headless tool (a QGuiApplication
// on the offscreen platform will do), the footer's version set as the main
// window sets it. Null when the statement has no report or its report no
// body yet.
std::unique_ptr<StatementReport> CreateHeadlessStatementReport(const QString& statement);
