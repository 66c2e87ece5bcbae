/*
 * Defines statement 6's window, built from StatementWindowSpecOf with UQuadro6::AnoExercicio, and
 * its pointer FrmQuadro6, initially null.
 */
#include "UQuadro6.h"

#include "StatementWindows.h"

namespace UQuadro6 {
QString AnoExercicio;
}

TFrmQuadro6* FrmQuadro6 = nullptr;

TFrmQuadro6::TFrmQuadro6(QWidget* parent)
    : UnitWindow(this, StatementWindowSpecOf(Statement::Q6, &UQuadro6::AnoExercicio), parent)
{
}
