#pragma once
// The window of statement 5.1 and its report: the box of revenues still to
// apply over the FUNDEF expense table, and the balance pending application
// after it.

#include "StatementWindow.h"

namespace UQuadro51 {
extern QString AnoExercicio;  // the fiscal year as read when the window was shown
}

class TFrmQuadro51;
extern TFrmQuadro51* FrmQuadro51;

// The report of statement 5.1, on datasets of its own.
class Quadro51Report : public StatementReport {
public:
    Quadro51Report();

private:
    void buildReportBody();
};

class TFrmQuadro51 : public UnitWindow<TFrmQuadro51, FrmQuadro51> {
public:
    explicit TFrmQuadro51(QWidget* parent = nullptr);
};
