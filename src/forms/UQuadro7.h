#pragma once
// The window of statement 7 and its report: the tied resources by source
// group, tie group and tie code, with the totals of each source group and
// tie code above their rows, reprinted on every page they continue on, and
// the grand total.

#include "StatementWindow.h"

namespace UQuadro7 {
extern QString AnoExercicio;  // the fiscal year as read when the window was shown
}

class TFrmQuadro7;
extern TFrmQuadro7* FrmQuadro7;

// The report of statement 7, on datasets of its own.
class Quadro7Report : public StatementReport {
public:
    Quadro7Report();

private:
    void buildReportBody();
};

class TFrmQuadro7 : public UnitWindow<TFrmQuadro7, FrmQuadro7> {
public:
    explicit TFrmQuadro7(QWidget* parent = nullptr);
};
