#pragma once
// The report of statement 3: the column heads on every page,
// one page group per line, the subfunction, source group and tie code with
// their totals ahead of their rows, alternately shaded rows and the total.

#include "StatementReport.h"

// The report of statement 3, on datasets of its own.
class Quadro3Report : public StatementReport {
public:
    Quadro3Report();

    ShapeItem* ppShape2;  // the detail's shading

    void ppDetailBand1BeforePrint(FillState& state);

private:
    void buildColumnHeads();
    void buildReportBody();
};
