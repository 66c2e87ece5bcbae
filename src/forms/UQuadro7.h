#pragma once
// The window of statement 7; it owns the statement's report.

#include "StatementWindow.h"
#include "UQuadro7Report.h"

namespace UQuadro7 {
extern QString AnoExercicio;  // the fiscal year as read when the window was shown
}

class TFrmQuadro7;
extern TFrmQuadro7* FrmQuadro7;

class TFrmQuadro7 : public UnitWindow<TFrmQuadro7, FrmQuadro7> {
public:
    explicit TFrmQuadro7(QWidget* parent = nullptr);
};
