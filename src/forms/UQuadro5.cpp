/*
 * Defines statement 5's window, built from StatementWindowSpecOf with UQuadro5::AnoExercicio, and
 * its pointer FrmQuadro5, initially null.
 */
#include "UQuadro5.h"

#include "StatementWindows.h"

namespace UQuadro5 {
QString AnoExercicio;
}

TFrmQuadro5* FrmQuadro5 = nullptr;

TFrmQuadro5::TFrmQuadro5(QWidget* parent)
    : UnitWindow(this, StatementWindowSpecOf(Statement::Q5, &UQuadro5::AnoExercicio), parent)
{
}
