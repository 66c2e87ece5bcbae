/*
 * Defines statement 7's window, built from StatementWindowSpecOf with UQuadro7::AnoExercicio, and
 * its pointer FrmQuadro7, initially null.
 */
#include "UQuadro7.h"

#include "StatementWindows.h"

namespace UQuadro7 {
QString AnoExercicio;
}

TFrmQuadro7* FrmQuadro7 = nullptr;

TFrmQuadro7::TFrmQuadro7(QWidget* parent)
    : UnitWindow(this, StatementWindowSpecOf(Statement::Q7, &UQuadro7::AnoExercicio), parent)
{
}
