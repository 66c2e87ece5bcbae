#pragma once
// The window of statement 1 and its report: one page group per quadro, one
// printed line per row, headings and formula rows in bold.

#include "StatementWindow.h"

namespace UQuadro1 {
extern QString AnoExercicio;  // the fiscal year as read when the window was shown
}

class TFrmQuadro1;
extern TFrmQuadro1* FrmQuadro1;

// The report of statement 1, on datasets of its own.
class Quadro1Report : public StatementReport {
public:
    Quadro1Report();

    // The detail items whose style follows the row.
    TextItem* TITULO;
    TextItem* PREV_INICIAL;
    TextItem* PREV_ATUAL;
    TextItem* ACUMULADO;

    void ppDetailBand1BeforePrint();

private:
    void buildReportBody();
};

class TFrmQuadro1 : public UnitWindow<TFrmQuadro1, FrmQuadro1> {
public:
    explicit TFrmQuadro1(QWidget* parent = nullptr);
};
