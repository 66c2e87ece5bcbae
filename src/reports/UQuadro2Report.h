#pragma once
// The report of statement 2: one page group per quadro under
// its title, each line kept together on a page, the source groups and tie
// codes with their totals ahead of their rows, a subtotal per quadro and the
// grand total.

#include "StatementReport.h"

// The report of statement 2, on datasets of its own.
class Quadro2Report : public StatementReport {
public:
    Quadro2Report();

    TextItem* ppLblTitulo;  // the quadro's title, set by the QUADRO header's handler

    void ppGroupHeaderBand1BeforePrint(FillState& state);

private:
    void buildReportBody();
};
