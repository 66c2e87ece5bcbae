/*
 * Defines statement 5.1's window, built from StatementWindowSpecOf with UQuadro51::AnoExercicio,
 * and its pointer FrmQuadro51, initially null.
 */
#include "UQuadro51.h"

#include "StatementWindows.h"

namespace UQuadro51 {
QString AnoExercicio;
}

TFrmQuadro51* FrmQuadro51 = nullptr;

TFrmQuadro51::TFrmQuadro51(QWidget* parent)
    : UnitWindow(this, StatementWindowSpecOf(Statement::Q51, &UQuadro51::AnoExercicio), parent)
{
}
