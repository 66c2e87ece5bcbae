#pragma once
// The report of statement 6: the revenue box and the
// constitutional minimum side by side, then the expense table with each
// group's totals above its rows; the budget columns show only for the total
// expenses.

#include <vector>

#include "StatementReport.h"

// The report of statement 6, on datasets of its own.
class Quadro6Report : public StatementReport {
public:
    Quadro6Report();

    Band* ppGroupFooterBand2;  // the revenue box's "Subtotal"
    Band* ppGroupHeaderBand4;
    Band* ppGroupFooterBand4;
    Band* ppGroupHeaderBand5;
    Band* ppDetailBand1;
    // The budget items (DOTACAO and DOTACAO_PER) of the detail, of the
    // SUBGRUPO header, and of the GRUPO header and footer.
    std::vector<TextItem*> dotacao;

    void ppGroupFooterBand2BeforePrint(FillState& state);
    void ppGroupHeaderBand4BeforePrint(FillState& state);
    void ppGroupHeaderBand5BeforePrint(FillState& state);
    void ppDetailBand1BeforePrint(FillState& state);
    void ppGroupFooterBand4BeforePrint(FillState& state);

private:
    void buildReportBody();
    void buildExpenseTable();
    QString expenseField(const char* name) const;  // of the current row of cdsQ6C
};
