#pragma once
// The window of statement 3 and its report: the column heads on every page,
// one page group per line, the subfunction, source group and tie code with
// their totals ahead of their rows, alternately shaded rows and the total.

#include "StatementWindow.h"

namespace UQuadro3 {
extern QString AnoExercicio;  // the fiscal year as read when the window was shown
}

class TFrmQuadro3;
extern TFrmQuadro3* FrmQuadro3;

// The report of statement 3, on datasets of its own.
class Quadro3Report : public StatementReport {
public:
    Quadro3Report();

    ShapeItem* ppShape2;  // the detail's shading

    void ppDetailBand1BeforePrint();

private:
    void buildColumnHeads();
    void buildReportBody();
};

class TFrmQuadro3 : public UnitWindow<TFrmQuadro3, FrmQuadro3> {
public:
    explicit TFrmQuadro3(QWidget* parent = nullptr);
};
