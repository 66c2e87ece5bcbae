#pragma once
// The statement windows by name, for the statement list, and the
// statements' reports by key, for the windows and the headless tools.

#include <QString>
#include <memory>

#include "StatementRun.h"
#include "StatementWindow.h"

// What the window of a statement (its key in the statement table: "1" ...
// "5.1" ... "9") is made of, with its unit's fiscal-year text.
StatementWindowSpec StatementWindowSpecOf(const QString& statement, QString* AnoExercicio);

// The name of a statement's window: "FrmQuadro1" ... "FrmQuadro51" ... "FrmQuadro9".
QString StatementWindowName(const QString& statement);

// A new window of that name ("FrmQuadro1" ... "FrmQuadro51" ... "FrmQuadro9");
// null for any other name.
std::unique_ptr<StatementWindow> CreateStatementWindow(const QString& name, QWidget* parent = nullptr);

// The report of a statement ("1" ... "5.1" ... "9") on datasets of its own;
// null for any other key.
std::unique_ptr<StatementReport> CreateStatementReport(const QString& statement);

// The report of a statement alone, for a headless tool (a QGuiApplication
// on the offscreen platform will do), the footer's version set as the main
// window sets it. Null when the statement has no report or its report no
// body yet.
std::unique_ptr<StatementReport> CreateHeadlessStatementReport(const QString& statement);
