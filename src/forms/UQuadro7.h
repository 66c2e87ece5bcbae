#pragma once
// The window of statement 7.

#include "StatementWindow.h"

namespace UQuadro7 {
extern QString AnoExercicio;  // the fiscal year as read when the window was shown
}

class TFrmQuadro7;
extern TFrmQuadro7* FrmQuadro7;

class TFrmQuadro7 : public UnitWindow<TFrmQuadro7, FrmQuadro7> {
public:
    explicit TFrmQuadro7(QWidget* parent = nullptr);
};
