/*
 * Defines statement 4's window, built from StatementWindowSpecOf with UQuadro4::AnoExercicio, and
 * its pointer FrmQuadro4, initially null.
 */
#include "UQuadro4.h"

#include "StatementWindows.h"

namespace UQuadro4 {
QString AnoExercicio;
}

TFrmQuadro4* FrmQuadro4 = nullptr;

TFrmQuadro4::TFrmQuadro4(QWidget* parent)
    : UnitWindow(this, StatementWindowSpecOf(Statement::Q4, &UQuadro4::AnoExercicio), parent)
{
}
