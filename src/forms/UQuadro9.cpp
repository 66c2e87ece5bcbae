/*
 * Defines statement 9's window, built from StatementWindowSpecOf with UQuadro9::AnoExercicio, and
 * its pointer FrmQuadro9, initially null.
 */
#include "UQuadro9.h"

#include "StatementWindows.h"

namespace UQuadro9 {
QString AnoExercicio;
}

TFrmQuadro9* FrmQuadro9 = nullptr;

TFrmQuadro9::TFrmQuadro9(QWidget* parent)
    : UnitWindow(this, StatementWindowSpecOf(Statement::Q9, &UQuadro9::AnoExercicio), parent)
{
}
