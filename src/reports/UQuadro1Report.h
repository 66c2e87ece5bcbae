#pragma once
// The report of statement 1: one page group per quadro, one
// printed line per row, headings and formula rows in bold.

#include "StatementReport.h"

// The report of statement 1, on datasets of its own.
class Quadro1Report : public StatementReport {
public:
    Quadro1Report();

    // The detail items whose style follows the row.
    TextItem* TITULO;
    TextItem* PREV_INICIAL;
    TextItem* PREV_ATUAL;
    TextItem* ACUMULADO;

    void ppDetailBand1BeforePrint(FillState& state);

private:
    void buildReportBody();
};
