/*
 * Builds the statement 6 layout in the constructor. The QUADRO header holds the revenue sub-report
 * on cdsQ6A and the minimum box on cdsQ6B, with a region of expense heads under them. The expense
 * table follows on cdsQ6C as a GRUPO group, a SUBGRUPO group and the detail. Building puts the
 * budget items of four bands into dotacao. The GRUPO header handler then sets all of them in one
 * pass, so its choice stays in force for that group's bands. Other handlers hide SUBGRUPO headers
 * for net, total and blank subgroups, hide one deduction's detail and always hide the GRUPO
 * footer.
 */
#include "UQuadro6Report.h"

#include "ExpenseTableReport.h"

namespace {
constexpr double kBoxTop = 1.588;
constexpr double kThick = 1.5;
}  // namespace

Quadro6Report::Quadro6Report() : StatementReport(Statement::Q6, QStringLiteral("cdsQ6C"))
{
    buildReportBody();
}

void Quadro6Report::buildReportBody()
{
    // One QUADRO group: the two boxes side by side, and under them the
    // expense title and column heads, once per report.
    Group& ppGroup6 = Relatorio.addGroup(QStringLiteral("QUADRO"));
    Band& top = ppGroup6.header();
    top.growWithContent = true;

    SubReportItem& ppSubReport1 = top.addSubReport(&dataSet(QStringLiteral("cdsQ6A")), 0.0, kBoxTop, 139.7);
    Report& receitas = ppSubReport1.report();
    // The value AddRevenueBox returns is not kept. The SUBGRUPO group is added to the same
    // sub-report afterwards.
    AddRevenueBox(receitas, QString::fromUtf8("Receitas Líquidas"), kAmountUnsigned);  // no minus sign
    Group& ppGroup2 = receitas.addGroup(QStringLiteral("SUBGRUPO"));
    ppGroupFooterBand2 = &ppGroup2.footer();
    // The subtotal sums over ppGroup2 and prints only where its handler finds SUBGRUPO equal to
    // "RECEITAS".
    AddRevenueSums(*ppGroupFooterBand2, ppGroup2, QStringLiteral("Subtotal"), kAmountUnsigned);
    ppGroupFooterBand2->beforePrint = [this](FillState& state) { ppGroupFooterBand2BeforePrint(state); };

    SubReportItem& ppSubReport2 = top.addSubReport(&dataSet(QStringLiteral("cdsQ6B")), 151.871, kBoxTop, 126.736);
    Band& ppGroupFooterBand3 = AddColumnsBox(ppSubReport2.report()).footer();
    const ReportFont bold9 = ExpenseFont(9, true);
    ppGroupFooterBand3.addLabel(QStringLiteral("TOTAL (25%)"), 7.938, 0.3).font = bold9;
    // Label top plus one bold-9 text line plus a bottom margin of 0.5.
    ppGroupFooterBand3.height = 0.3 + TextHeightMm(bold9) + 0.5;

    RegionItem& ppRegion2 = top.addRegion(0.0, kBoxTop, 278.871, 0.0);
    ppRegion2.shiftBelow = {&ppSubReport1, &ppSubReport2};
    ppRegion2.height =
        AddExpenseHeads(ppRegion2, kBoxTop + 2.0, QString::fromUtf8("DESPESAS PRÓPRIAS EM EDUCAÇÃO")) - kBoxTop;

    buildExpenseTable();
}

void Quadro6Report::buildExpenseTable()
{
    const ReportFont bold8 = ExpenseFont(8, true);
    const ReportFont bold9 = ExpenseFont(9, true);
    const ReportFont regular8 = ExpenseFont(8, false);
    const double line8 = TextHeightMm(bold8);
    const double line9 = TextHeightMm(bold9);
    // Keeps the first two items of each returned list. Each call needs a list of at least two
    // items, or begin() + 2 runs past its end.
    const auto keepDotacao = [this](const std::vector<TextItem*>& items) {
        dotacao.insert(dotacao.end(), items.begin(), items.begin() + 2);
    };

    // GRUPO: its heading, then "TOTAL" and the group's totals ahead of its rows.
    Group& ppGroup4 = Relatorio.addGroup(QStringLiteral("GRUPO"));
    // A GRUPO is not split across pages.
    ppGroup4.keepTogether = true;
    ppGroupHeaderBand4 = &ppGroup4.header();
    TextItem& grupo = ppGroupHeaderBand4->addField(QStringLiteral("GRUPO"), kExpenseRuleLeft, 0.8, 273.051);
    grupo.font = bold9;
    grupo.alignment = TextAlign::Center;
    // The rule sits 0.3 under the heading text and the totals 0.9 under the rule. For example,
    // with a line9 of 4.0 the rule is at 5.1, the totals at 6.0, and the height is 6.0 + line8 +
    // 0.6.
    const double rule = 0.8 + line9 + 0.3;
    ppGroupHeaderBand4->addLine(5.292, rule, kExpenseRuleWidth, kThick);
    const double totals = rule + 0.9;
    ppGroupHeaderBand4->addLabel(QStringLiteral("TOTAL"), kExpenseRuleLeft, totals).font = bold8;
    // Summed over ppGroup4, so the group's totals print in its header ahead of its rows.
    keepDotacao(AddExpenseSums(*ppGroupHeaderBand4, totals, bold8, ppGroup4));
    ppGroupHeaderBand4->height = totals + line8 + 0.6;
    ppGroupHeaderBand4->beforePrint = [this](FillState& state) { ppGroupHeaderBand4BeforePrint(state); };

    // Its footer, never printed: SUBGRUPO and the group's sums.
    ppGroupFooterBand4 = &ppGroup4.footer();
    // This footer is laid out in full but its handler always hides it.
    ppGroupFooterBand4->addLine(5.292, 0.3, kExpenseRuleWidth);
    ppGroupFooterBand4->addField(QStringLiteral("SUBGRUPO"), kExpenseRuleLeft, 0.8, 87.313).font = bold8;
    keepDotacao(AddExpenseSums(*ppGroupFooterBand4, 0.8, bold8, ppGroup4));
    ppGroupFooterBand4->height = 0.8 + line8 + 0.6;
    ppGroupFooterBand4->beforePrint = [this](FillState& state) { ppGroupFooterBand4BeforePrint(state); };

    // SUBGRUPO: its name and its totals ahead of its rows.
    Group& ppGroup5 = Relatorio.addGroup(QStringLiteral("SUBGRUPO"));
    ppGroupHeaderBand5 = &ppGroup5.header();
    ppGroupHeaderBand5->addField(QStringLiteral("SUBGRUPO"), kExpenseRuleLeft, 0.3, 87.313).font = bold8;
    // The sums are over ppGroup5, so each subgroup shows its own totals above its rows.
    keepDotacao(AddExpenseSums(*ppGroupHeaderBand5, 0.3, bold8, ppGroup5));
    ppGroupHeaderBand5->height = 0.3 + line8 + 0.6;
    ppGroupHeaderBand5->beforePrint = [this](FillState& state) { ppGroupHeaderBand5BeforePrint(state); };

    ppDetailBand1 = &Relatorio.detail();
    ppDetailBand1->addField(QStringLiteral("TITULO"), kExpenseRuleLeft, 0.3, 87.048).font = regular8;
    keepDotacao(AddExpenseFields(*ppDetailBand1, 0.3, regular8, TextAlign::Right));
    // The rule is drawn 0.3 under the text, and the band ends 0.3 under the rule.
    const double bottom = 0.3 + TextHeightMm(regular8) + 0.3;
    ppDetailBand1->addLine(5.292, bottom, kExpenseRuleWidth);
    ppDetailBand1->height = bottom + 0.3;
    ppDetailBand1->beforePrint = [this](FillState& state) { ppDetailBand1BeforePrint(state); };
}

QString Quadro6Report::expenseField(const char* name) const
{
    // Reads the current row of cdsQ6C, the dataset whose current row the expense-table handlers
    // below test; `name` is taken as Latin-1.
    return dataSet(QStringLiteral("cdsQ6C")).fieldByName(QString::fromLatin1(name)).asString();
}

void Quadro6Report::ppGroupFooterBand2BeforePrint(FillState& state)
{
    state.setVisible(*ppGroupFooterBand2,
                     dataSet(QStringLiteral("cdsQ6A")).fieldByName(QStringLiteral("SUBGRUPO")).asString() ==
                         QStringLiteral("RECEITAS"));
}

void Quadro6Report::ppGroupHeaderBand4BeforePrint(FillState& state)
{
    // The budget shows for the total expenses only, in every band of the
    // group, until the next GRUPO header decides again.
    const QString grupo = expenseField("GRUPO").trimmed();
    // Each GRUPO except these two, compared after trimming, shows the budget columns.
    const bool visible = grupo != QString::fromUtf8("DEDUÇÕES") && grupo != QString::fromUtf8("DESPESAS LÍQUIDAS");
    for (const TextItem* item : dotacao)
        state.setVisible(*item, visible);
}

void Quadro6Report::ppGroupHeaderBand5BeforePrint(FillState& state)
{
    const QString grupo = expenseField("GRUPO").trimmed();
    // A SUBGRUPO header is hidden when its group is net or total expenses, or when the subgroup
    // name is blank after trimming.
    state.setVisible(*ppGroupHeaderBand5, grupo != QString::fromUtf8("DESPESAS LÍQUIDAS") &&
                                              grupo != QStringLiteral("DESPESAS TOTAIS") &&
                                              !expenseField("SUBGRUPO").trimmed().isEmpty());
}

void Quadro6Report::ppDetailBand1BeforePrint(FillState& state)
{
    // That deduction prints once, as its sub-heading's line.
    state.setVisible(*ppDetailBand1, expenseField("SUBGRUPO").trimmed() !=
                                         QString::fromUtf8("FUNDEB RETIDO E NÃO APLICADO NO RETORNO"));
}

void Quadro6Report::ppGroupFooterBand4BeforePrint(FillState& state)
{
    // This hides the footer on every print; no row makes it visible.
    state.setVisible(*ppGroupFooterBand4, false);
}
