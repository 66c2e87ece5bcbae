#pragma once
// The window of statement 2 and its report: one page group per quadro under
// its title, each line kept together on a page, the source groups and tie
// codes with their totals ahead of their rows, a subtotal per quadro and the
// grand total.

#include "StatementWindow.h"

namespace UQuadro2 {
extern QString AnoExercicio;  // the fiscal year as read when the window was shown
}

class TFrmQuadro2;
extern TFrmQuadro2* FrmQuadro2;

// The report of statement 2, on datasets of its own.
class Quadro2Report : public StatementReport {
public:
    Quadro2Report();

    TextItem* ppLblTitulo;  // the quadro's title, set by the QUADRO header's handler

    void ppGroupHeaderBand1BeforePrint();

private:
    void buildReportBody();
};

class TFrmQuadro2 : public UnitWindow<TFrmQuadro2, FrmQuadro2> {
public:
    explicit TFrmQuadro2(QWidget* parent = nullptr);
};
