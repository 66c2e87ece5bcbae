#pragma once
// The statement windows by name, for the statement list.

#include <QString>
#include <memory>

#include "StatementWindow.h"

// What the window of statement `numero` ("1" ... "51" ... "9") is made of,
// with its unit's fiscal-year text.
StatementWindowSpec StatementWindowSpecOf(const QString& numero, QString* AnoExercicio);

// A new window of that name ("FrmQuadro1" ... "FrmQuadro51" ... "FrmQuadro9");
// null for any other name.
std::unique_ptr<StatementWindow> CreateStatementWindow(const QString& name, QWidget* parent = nullptr);
