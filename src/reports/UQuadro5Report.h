#pragma once
// The report of statement 5: the FUNDEB revenue box and the
// retention box side by side, then the expense table with its deductions and
// net rows.

#include "StatementReport.h"

// The report of statement 5, on datasets of its own.
class Quadro5Report : public StatementReport {
public:
    Quadro5Report();

    // The revenue box's column heads and their rule, shown over the revenue
    // group only.
    TextItem* ppLabel2;
    TextItem* ppLabel3;
    TextItem* ppLabel4;
    LineItem* ppLine6;
    Band* ppGroupHeaderBand1;
    Band* ppGroupFooterBand1;
    Band* ppGroupHeaderBand5;

    void ppGroupHeaderBand1BeforePrint(FillState& state);
    void ppGroupFooterBand1BeforePrint(FillState& state);
    void ppGroupHeaderBand5BeforePrint(FillState& state);

private:
    void buildReportBody();
    void buildRevenueBox(Report& box);
    void buildRetentionBox(Report& box);
};
