#pragma once
// The statement windows by name, for the statement list and the headless
// tools.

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

// The window of a statement ("1" ... "5.1" ... "9") for a headless tool (a QApplication on
// the offscreen platform will do): made but never shown, the footer's version
// set as the main window sets it, what the window reads when shown read,
// the period's dates and unit put in its controls as the user sets them.
// Null when the statement has no window or its report no body yet.
std::unique_ptr<StatementWindow> CreateHeadlessStatementWindow(const QString& statement, const StatementPeriod& period);
