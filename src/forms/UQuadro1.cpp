/*
 * Defines statement 1's window, built from StatementWindowSpecOf with UQuadro1::AnoExercicio, and
 * its pointer FrmQuadro1, initially null.
 */
#include "UQuadro1.h"

#include "StatementWindows.h"

namespace UQuadro1 {
QString AnoExercicio;
}

TFrmQuadro1* FrmQuadro1 = nullptr;

TFrmQuadro1::TFrmQuadro1(QWidget* parent)
    : UnitWindow(this, StatementWindowSpecOf(Statement::Q1, &UQuadro1::AnoExercicio), parent)
{
}
