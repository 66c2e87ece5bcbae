#pragma once
// The window of statement 3; it owns the statement's report.

#include "StatementWindow.h"
#include "UQuadro3Report.h"

namespace UQuadro3 {
extern QString AnoExercicio;  // the fiscal year as read when the window was shown
}

class TFrmQuadro3;
extern TFrmQuadro3* FrmQuadro3;

class TFrmQuadro3 : public UnitWindow<TFrmQuadro3, FrmQuadro3> {
public:
    explicit TFrmQuadro3(QWidget* parent = nullptr);
};
