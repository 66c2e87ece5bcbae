#pragma once
// The window of statement 3.

#include "StatementWindow.h"

namespace UQuadro3 {
extern QString AnoExercicio;  // the fiscal year as read when the window was shown
}

class TFrmQuadro3;
extern TFrmQuadro3* FrmQuadro3;

class TFrmQuadro3 : public UnitWindow<TFrmQuadro3, FrmQuadro3> {
public:
    explicit TFrmQuadro3(QWidget* parent = nullptr);
};
