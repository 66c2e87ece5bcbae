#include "UQuadro5.h"

#include <initializer_list>
#include <tuple>

#include "ExpenseTableReport.h"
#include "StatementWindows.h"

namespace UQuadro5 {
QString AnoExercicio;
}

TFrmQuadro5* FrmQuadro5 = nullptr;

namespace {
const QString kValor = QStringLiteral("#,0.00;-#,0.00");
const QString kAplicacoesMinimas = QString::fromUtf8("APLICAÇÕES MÍNIMAS OBRIGATÓRIAS");
constexpr double kThick = 1.5;
constexpr double kBoxTop = 1.588;

// A group heading of a box: the field centred in bold 9 pt over a thick rule.
double addBoxHeading(Band& band, double left, double width, double ruleLeft, double ruleWidth)
{
    const ReportFont bold9 = ExpenseFont(9, true);
    TextItem& heading = band.addField(QStringLiteral("GRUPO"), left, 0.5, width);
    heading.font = bold9;
    heading.alignment = TextAlign::Center;
    const double rule = 0.5 + TextHeightMm(bold9) + 0.3;
    band.addLine(ruleLeft, rule, ruleWidth, kThick);
    return rule + 0.8;
}

TextItem& addAmount(ItemContainer& band, const QString& field, double left, double top, double width)
{
    TextItem& item = band.addField(field, left, top, width);
    item.alignment = TextAlign::Right;
    item.displayFormat = kValor;
    return item;
}
}  // namespace

TFrmQuadro5::TFrmQuadro5(QWidget* parent)
    : UnitWindow(StatementWindowSpecOf(QStringLiteral("5"), &UQuadro5::AnoExercicio), parent)
{
    buildReportBody();
}

void TFrmQuadro5::buildReportBody()
{
    // One QUADRO group: the two boxes side by side, and under the taller of
    // them the expense title and column heads, once per report.
    Group& quadro = Relatorio.addGroup(QStringLiteral("QUADRO"));
    Band& top = quadro.header();
    top.growWithContent = true;
    SubReportItem& ppSubReport1 = top.addSubReport(&dataSet(QStringLiteral("cdsQ5A")), 0.0, kBoxTop, 139.7);
    buildRevenueBox(ppSubReport1.report());
    SubReportItem& ppSubReport2 = top.addSubReport(&dataSet(QStringLiteral("cdsQ5B")), 151.871, kBoxTop, 126.736);
    buildRetentionBox(ppSubReport2.report());
    RegionItem& ppRegion2 = top.addRegion(0.0, kBoxTop, 278.871, 0.0);
    ppRegion2.shiftBelow = {&ppSubReport1, &ppSubReport2};
    ppRegion2.height = AddExpenseHeads(ppRegion2, kBoxTop + 2.0, QStringLiteral("DESPESAS COM RECURSOS DO FUNDEB")) -
                       kBoxTop;

    ppGroupHeaderBand5 = &AddExpenseTable(Relatorio).subgrupo->header();
    ppGroupHeaderBand5->beforePrint = [this] { ppGroupHeaderBand5BeforePrint(); };
}

void TFrmQuadro5::buildRevenueBox(Report& box)
{
    const ReportFont bold8 = ExpenseFont(8, true);
    const double line = TextHeightMm(bold8);
    Group& ppGroup1 = box.addGroup(QStringLiteral("GRUPO"));

    ppGroupHeaderBand1 = &ppGroup1.header();
    ppGroupHeaderBand1->growWithContent = true;
    const double heads = addBoxHeading(*ppGroupHeaderBand1, 8.731, 116.681, 7.938, 118.004);
    auto head = [&](const QString& caption, double left, double top, double width) {
        TextItem& item = ppGroupHeaderBand1->addLabel(caption, left, top, width);
        item.font = bold8;
        item.alignment = TextAlign::Right;
        return &item;
    };
    ppLabel2 = head(QString::fromUtf8("Previsão Atualizada"), 65.617, heads + line, 31.485);
    ppLabel3 = head(QString::fromUtf8("Arrecadação"), 98.954, heads, 25.665);
    ppLabel4 = head(QString::fromUtf8("até o Período"), 98.954, heads + line, 25.665);
    ppLine6 = &ppGroupHeaderBand1->addLine(69.056, heads + 2 * line + 0.4, 56.621);
    ppGroupHeaderBand1->beforePrint = [this] { ppGroupHeaderBand1BeforePrint(); };

    ppGroupFooterBand1 = &ppGroup1.footer();
    ppGroupFooterBand1->addLine(69.056, 0.3, 56.621);
    TextItem& total = ppGroupFooterBand1->addLabel(QStringLiteral("Total da Receita"), 8.467, 0.8);
    total.font = bold8;
    TextItem& sum1 = ppGroupFooterBand1->addSum(QStringLiteral("VALOR1"), 70.908, 0.8, 26.194, &ppGroup1);
    TextItem& sum2 = ppGroupFooterBand1->addSum(QStringLiteral("VALOR2"), 98.425, 0.8, 26.194, &ppGroup1);
    for (TextItem* sum : {&sum1, &sum2}) {
        sum->font = bold8;
        sum->alignment = TextAlign::Right;
        sum->displayFormat = kValor;
    }
    ppGroupFooterBand1->height = 0.8 + line + 1.0;
    ppGroupFooterBand1->beforePrint = [this] { ppGroupFooterBand1BeforePrint(); };

    Band& ppDetailBand2 = box.detail();
    ppDetailBand2.height = line + 0.6;
    ppDetailBand2.addField(QStringLiteral("TITULO"), 8.467, 0.3, 61.119);
    addAmount(ppDetailBand2, QStringLiteral("VALOR1"), 70.379, 0.3, 26.723);
    addAmount(ppDetailBand2, QStringLiteral("VALOR2"), 97.896, 0.3, 26.723);
}

void TFrmQuadro5::buildRetentionBox(Report& box)
{
    const ReportFont bold8 = ExpenseFont(8, true);
    const double line = TextHeightMm(bold8);
    Group& ppGroup3 = box.addGroup(QStringLiteral("GRUPO"));
    Band& header = ppGroup3.header();
    header.height = addBoxHeading(header, 8.731, 100.542, 7.938, 101.336);
    ppGroup3.footer().height = 1.323;

    Band& ppDetailBand3 = box.detail();
    for (const auto& [field, left, width] : {std::tuple{"COLUNA1", 7.938, 47.361}, {"COLUNA2", 61.119, 47.361}}) {
        TextItem& caption = ppDetailBand3.addField(QString::fromLatin1(field), left, 0.3, width);
        caption.font = bold8;
        caption.alignment = TextAlign::Right;
    }
    addAmount(ppDetailBand3, QStringLiteral("VALOR1"), 8.202, 0.3 + line, 47.096);
    addAmount(ppDetailBand3, QStringLiteral("VALOR2"), 61.119, 0.3 + line, 47.361);
    ppDetailBand3.height = 2 * line + 0.8;
}

void TFrmQuadro5::ppGroupHeaderBand1BeforePrint()
{
    const bool heads = dataSet(QStringLiteral("cdsQ5A")).fieldByName(QStringLiteral("GRUPO")).asString() !=
                       kAplicacoesMinimas;
    for (ReportItem* item : std::initializer_list<ReportItem*>{ppLabel2, ppLabel3, ppLabel4, ppLine6})
        item->visible = heads;
}

void TFrmQuadro5::ppGroupFooterBand1BeforePrint()
{
    ppGroupFooterBand1->visible =
        dataSet(QStringLiteral("cdsQ5A")).fieldByName(QStringLiteral("GRUPO")).asString() != kAplicacoesMinimas;
}

void TFrmQuadro5::ppGroupHeaderBand5BeforePrint()
{
    ppGroupHeaderBand5->visible =
        !dataSet(QStringLiteral("cdsQ5C")).fieldByName(QStringLiteral("SUBGRUPO")).asString().trimmed().isEmpty();
}
