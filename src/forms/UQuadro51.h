#pragma once
// The window of statement 5.1; it owns the statement's report.

#include "StatementWindow.h"
#include "UQuadro51Report.h"

namespace UQuadro51 {
extern QString AnoExercicio;  // the fiscal year as read when the window was shown
}

class TFrmQuadro51;
extern TFrmQuadro51* FrmQuadro51;

class TFrmQuadro51 : public UnitWindow<TFrmQuadro51, FrmQuadro51> {
public:
    explicit TFrmQuadro51(QWidget* parent = nullptr);
};
