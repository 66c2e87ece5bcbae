#pragma once
// The window of statement 6; it owns the statement's report.

#include "StatementWindow.h"
#include "UQuadro6Report.h"

namespace UQuadro6 {
extern QString AnoExercicio;  // the fiscal year as read when the window was shown
}

class TFrmQuadro6;
extern TFrmQuadro6* FrmQuadro6;

class TFrmQuadro6 : public UnitWindow<TFrmQuadro6, FrmQuadro6> {
public:
    explicit TFrmQuadro6(QWidget* parent = nullptr);
};
