#pragma once
// The window of statement 5; it owns the statement's report.

#include "StatementWindow.h"
#include "UQuadro5Report.h"

namespace UQuadro5 {
extern QString AnoExercicio;  // the fiscal year as read when the window was shown
}

class TFrmQuadro5;
extern TFrmQuadro5* FrmQuadro5;

class TFrmQuadro5 : public UnitWindow<TFrmQuadro5, FrmQuadro5> {
public:
    explicit TFrmQuadro5(QWidget* parent = nullptr);
};
