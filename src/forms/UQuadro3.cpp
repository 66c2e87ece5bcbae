/*
 * Defines statement 3's window, built from StatementWindowSpecOf with UQuadro3::AnoExercicio, and
 * its pointer FrmQuadro3, initially null.
 */
#include "UQuadro3.h"

#include "StatementWindows.h"

namespace UQuadro3 {
QString AnoExercicio;
}

TFrmQuadro3* FrmQuadro3 = nullptr;

TFrmQuadro3::TFrmQuadro3(QWidget* parent)
    : UnitWindow(this, StatementWindowSpecOf(Statement::Q3, &UQuadro3::AnoExercicio), parent)
{
}
