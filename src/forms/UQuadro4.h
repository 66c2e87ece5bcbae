#pragma once
// The window of statement 4.

#include "StatementWindow.h"

namespace UQuadro4 {
extern QString AnoExercicio;  // the fiscal year as read when the window was shown
}

class TFrmQuadro4;
extern TFrmQuadro4* FrmQuadro4;

class TFrmQuadro4 : public UnitWindow<TFrmQuadro4, FrmQuadro4> {
public:
    explicit TFrmQuadro4(QWidget* parent = nullptr);
};
