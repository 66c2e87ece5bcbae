/*
 * Builds the statement 5 layout once, in the constructor. The QUADRO header holds two sub-reports
 * side by side, the revenue box on cdsQ5A and the retention box on cdsQ5B. A region under them
 * carries the expense title and heads, and the expense table reads cdsQ5C. Building stores band
 * and item pointers and wires three beforePrint handlers to them. Each handler reads the current
 * row of its dataset to show or hide parts while the report prints.
 */
#include "UQuadro5Report.h"

#include <initializer_list>

#include "ExpenseTableReport.h"

namespace {
const QString kAplicacoesMinimas = QString::fromUtf8("APLICAÇÕES MÍNIMAS OBRIGATÓRIAS");
// Shared top offset of both boxes and the region, so they start level.
constexpr double kBoxTop = 1.588;
}  // namespace

Quadro5Report::Quadro5Report() : StatementReport(Statement::Q5, QStringLiteral("cdsQ5C"))
{
    buildReportBody();
}

void Quadro5Report::buildReportBody()
{
    // One QUADRO group: the two boxes side by side, and under the taller of
    // them the expense title and column heads, once per report.
    Group& quadro = Relatorio.addGroup(QStringLiteral("QUADRO"));
    Band& top = quadro.header();
    top.growWithContent = true;
    // The widths and the 151.871 left offset place the two boxes side by side within the 278.871
    // width of the region below.
    SubReportItem& ppSubReport1 = top.addSubReport(&dataSet(QStringLiteral("cdsQ5A")), 0.0, kBoxTop, 139.7);
    buildRevenueBox(ppSubReport1.report());
    SubReportItem& ppSubReport2 = top.addSubReport(&dataSet(QStringLiteral("cdsQ5B")), 151.871, kBoxTop, 126.736);
    buildRetentionBox(ppSubReport2.report());
    RegionItem& ppRegion2 = top.addRegion(0.0, kBoxTop, 278.871, 0.0);
    // Listing both sub-reports moves the region below whichever of them ends lower, so the expense
    // heads never overlap a box.
    ppRegion2.shiftBelow = {&ppSubReport1, &ppSubReport2};
    // The heads start 2.0 below the region's top, and the returned position less kBoxTop becomes
    // the region's height measured from its own top.
    ppRegion2.height =
        AddExpenseHeads(ppRegion2, kBoxTop + 2.0, QStringLiteral("DESPESAS COM RECURSOS DO FUNDEB")) - kBoxTop;

    // Kept so its handler can hide the subgroup header row by row.
    ppGroupHeaderBand5 = &AddExpenseTable(Relatorio).subgrupo->header();
    ppGroupHeaderBand5->beforePrint = [this](FillState& state) { ppGroupHeaderBand5BeforePrint(state); };
}

void Quadro5Report::buildRevenueBox(Report& box)
{
    const RevenueBox parts = AddRevenueBox(box, QStringLiteral("Total da Receita"), kAmountSigned);
    ppGroupHeaderBand1 = &parts.grupo->header();
    // The three heads and the rule are shown or hidden together by the GRUPO header handler.
    ppLabel2 = parts.heads[0];
    ppLabel3 = parts.heads[1];
    ppLabel4 = parts.heads[2];
    ppLine6 = parts.headRule;
    ppGroupHeaderBand1->beforePrint = [this](FillState& state) { ppGroupHeaderBand1BeforePrint(state); };
    ppGroupFooterBand1 = &parts.grupo->footer();
    ppGroupFooterBand1->beforePrint = [this](FillState& state) { ppGroupFooterBand1BeforePrint(state); };
}

void Quadro5Report::buildRetentionBox(Report& box)
{
    AddColumnsBox(box).footer().height = 1.323;
}

void Quadro5Report::ppGroupHeaderBand1BeforePrint(FillState& state)
{
    // This is an exact comparison without trimming, so a GRUPO value with padding still shows the
    // heads.
    const bool heads =
        dataSet(QStringLiteral("cdsQ5A")).fieldByName(QStringLiteral("GRUPO")).asString() != kAplicacoesMinimas;
    for (const ReportItem* item : std::initializer_list<const ReportItem*>{ppLabel2, ppLabel3, ppLabel4, ppLine6})
        state.setVisible(*item, heads);
}

void Quadro5Report::ppGroupFooterBand1BeforePrint(FillState& state)
{
    state.setVisible(
        *ppGroupFooterBand1,
        dataSet(QStringLiteral("cdsQ5A")).fieldByName(QStringLiteral("GRUPO")).asString() != kAplicacoesMinimas);
}

void Quadro5Report::ppGroupHeaderBand5BeforePrint(FillState& state)
{
    state.setVisible(
        *ppGroupHeaderBand5,
        !dataSet(QStringLiteral("cdsQ5C")).fieldByName(QStringLiteral("SUBGRUPO")).asString().trimmed().isEmpty());
}
