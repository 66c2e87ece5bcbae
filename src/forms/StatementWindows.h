#pragma once
// The statement windows, for the statement list.

#include <QString>
#include <memory>

#include "StatementRun.h"
#include "StatementWindow.h"

// What the window of a statement is made of, from its row of the window
// table (one per statement, keyed by its row of the statement table), with
// its unit's fiscal-year text.
StatementWindowSpec StatementWindowSpecOf(Statement statement, QString* AnoExercicio);

// The name of a statement's window: "FrmQuadro1" ... "FrmQuadro51" ... "FrmQuadro9".
QString StatementWindowName(const QString& statement);

// A new window of a statement.
std::unique_ptr<StatementWindow> CreateStatementWindow(Statement statement, QWidget* parent = nullptr);
