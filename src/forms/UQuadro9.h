#pragma once
// The window of statement 9; it owns the statement's report.

#include "StatementWindow.h"
#include "UQuadro9Report.h"

namespace UQuadro9 {
extern QString AnoExercicio;  // the fiscal year as read when the window was shown
}

class TFrmQuadro9;
extern TFrmQuadro9* FrmQuadro9;

class TFrmQuadro9 : public UnitWindow<TFrmQuadro9, FrmQuadro9> {
public:
    explicit TFrmQuadro9(QWidget* parent = nullptr);
};
