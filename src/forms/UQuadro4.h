#pragma once
// The window of statement 4; it owns the statement's report.

#include "StatementWindow.h"
#include "UQuadro4Report.h"

namespace UQuadro4 {
extern QString AnoExercicio;  // the fiscal year as read when the window was shown
}

class TFrmQuadro4;
extern TFrmQuadro4* FrmQuadro4;

class TFrmQuadro4 : public UnitWindow<TFrmQuadro4, FrmQuadro4> {
public:
    explicit TFrmQuadro4(QWidget* parent = nullptr);
};
