#pragma once
// The window of statement 2; it owns the statement's report.

#include "StatementWindow.h"
#include "UQuadro2Report.h"

namespace UQuadro2 {
extern QString AnoExercicio;  // the fiscal year as read when the window was shown
}

class TFrmQuadro2;
extern TFrmQuadro2* FrmQuadro2;

class TFrmQuadro2 : public UnitWindow<TFrmQuadro2, FrmQuadro2> {
public:
    explicit TFrmQuadro2(QWidget* parent = nullptr);
};
