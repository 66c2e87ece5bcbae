#pragma once
// The window of statement 1; it owns the statement's report.

#include "StatementWindow.h"
#include "UQuadro1Report.h"

namespace UQuadro1 {
extern QString AnoExercicio;  // the fiscal year as read when the window was shown
}

class TFrmQuadro1;
extern TFrmQuadro1* FrmQuadro1;

class TFrmQuadro1 : public UnitWindow<TFrmQuadro1, FrmQuadro1> {
public:
    explicit TFrmQuadro1(QWidget* parent = nullptr);
};
