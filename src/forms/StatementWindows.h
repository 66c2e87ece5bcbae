#pragma once
// The statement windows by name, for the statement list.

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
