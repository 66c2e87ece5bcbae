/*
 * Defines statement 2's window, built from StatementWindowSpecOf with UQuadro2::AnoExercicio, and
 * its pointer FrmQuadro2, initially null.
 */
#include "UQuadro2.h"

#include "StatementWindows.h"

namespace UQuadro2 {
QString AnoExercicio;
}

TFrmQuadro2* FrmQuadro2 = nullptr;

TFrmQuadro2::TFrmQuadro2(QWidget* parent)
    : UnitWindow(this, StatementWindowSpecOf(Statement::Q2, &UQuadro2::AnoExercicio), parent)
{
}
