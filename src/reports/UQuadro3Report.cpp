/*
 * Builds the statement 3 report. Column heads sit in the page header, so they print on every page.
 * Nested groups QUADRO, SUBFUNCAO, FONGRUPO, VINGRUPO and VINCODIGO follow; every one but VINGRUPO
 * shows its fields and bold totals of the five amounts in its header. Detail rows come next, then
 * a summary with the grand total. The detail's handler flips a gray shape on each row to shade
 * rows alternately.
 */
#include "UQuadro3Report.h"

namespace {

const QStringList kAmounts = {QStringLiteral("INICIAL"), QStringLiteral("ATUALIZADO"), QStringLiteral("EMPENHADO"),
                              QStringLiteral("LIQUIDADO"), QStringLiteral("PAGO")};
// The five amount lefts are shared by heads, fields and sums. With the common width, each column's
// texts line up.
const double kAmountLeft[] = {170.39, 191.82, 213.26, 235.48, 257.18};
const double kAmountWidth = 20.32;
const double kBodyLeft = 5.29;
const double kBodyWidth = 273.32;

// The five amounts of a band in their columns: the row's fields, or the
// sums over `group` (null: all rows), in bold.
void addAmounts(Band& band, double top, bool sums, const Group* group = nullptr)
{
    // c indexes both kAmounts and kAmountLeft, so both must keep five entries.
    for (int c = 0; c < 5; ++c) {
        TextItem& item = sums ? Bold(band.addSum(kAmounts[c], kAmountLeft[c], top, kAmountWidth, group))
                              : band.addField(kAmounts[c], kAmountLeft[c], top, kAmountWidth);
        Amount(item, kAmountSigned);
    }
}

}  // namespace

Quadro3Report::Quadro3Report() : StatementReport(Statement::Q3, QStringLiteral("cdsQ3"))
{
    buildColumnHeads();
    buildReportBody();
}

void Quadro3Report::buildColumnHeads()
{
    Band& header = Relatorio.pageHeader();
    // Fixed tops in the page header for the two head lines, 4.23 apart; the rule at 42.86 runs
    // under the lower line.
    const double upper = 34.40;
    const double lower = 38.63;
    auto head = [&header](const char* caption, double left, double top) {
        return &Bold(header.addLabel(QString::fromUtf8(caption), left, top));
    };
    head("Função", 5.29, upper);
    head("Sub", 16.93, upper);
    head("Função", 16.93, lower);
    head("Fonte", 28.31, upper);
    head("Recurso", 28.31, lower);
    head("Aplic.", 42.07, upper);
    head("Cód.", 42.07, lower);
    // Single-line, so it is placed between the two head lines.
    head("Classificação Econômica", 62.44, 36.78);
    const char* const heads[][2] = {{"Dotação", "Inicial"},
                                    {"Dotação", "Atualizada"},
                                    {"Despesa", "Empenhada"},
                                    {"Despesa", "Liquidada"},
                                    {"Despesa", "Paga"}};
    for (int c = 0; c < 5; ++c) {
        for (const double top : {upper, lower}) {
            // The upper line takes each column's first word and the lower its second. Exact
            // comparison holds because top is copied from upper or lower.
            TextItem* item = head(heads[c][top == upper ? 0 : 1], kAmountLeft[c], top);
            item->width = kAmountWidth;
            item->alignment = TextAlign::Right;
        }
    }
    header.addLine(kBodyLeft, 42.86, kBodyWidth);
}

void Quadro3Report::buildReportBody()
{
    struct Column {
        const char* field;
        double left;
        double width;
    };
    // A group whose header shows `fields` in bold and the group's five totals.
    auto totalled = [this](const char* field, std::initializer_list<Column> fields, double top,
                           double height) -> Group& {
        // The group is named after its break field, so it breaks when that field changes.
        Group& group = Relatorio.addGroup(QLatin1String(field));
        Band& header = group.header();
        for (const Column& column : fields)
            Bold(header.addField(QLatin1String(column.field), column.left, top, column.width));
        // Totals are summed over this group only, so they restart at each of its breaks.
        addAmounts(header, top, true, &group);
        header.height = height;
        return group;
    };
    // QUADRO: each line on pages of its own, its title and totals.
    totalled("QUADRO", {{"TITULO", 5.29, 163.25}}, 0.8, 4.76).newPage = true;
    totalled("SUBFUNCAO", {{"SUBFUNCAO", 12.44, 7.67}, {"FUNCAONOME", 21.17, 147.37}}, 0.2, 3.70);
    totalled("FONGRUPO", {{"FONGRUPO", 20.64, 5.82}, {"FONGRUPODESC", 28.31, 140.23}}, 0.6, 4.50);
    // VINGRUPO: only breaks, so that a tie code under another tie group is a group of its own.
    Relatorio.addGroup(QStringLiteral("VINGRUPO"));
    totalled("VINCODIGO", {{"VINGRUPO", 28.31, 7.67}, {"VINCODIGO", 36.78, 7.67}, {"VINCODIGONOME", 45.51, 139.44}},
             0.2, 3.70);

    Band& detail = Relatorio.detail();
    // Gray shading under the row's texts, 3.97 tall inside the 4.50 detail band.
    ppShape2 = &detail.addShape(kBodyLeft, 0.27, kBodyWidth, 3.97, QColor(0xE9, 0xE9, 0xE9));
    const Column columns[] = {{"FUNCAO", 5.29, 5.82},    {"SUBFUNCAO", 12.44, 7.67}, {"FONGRUPO", 20.64, 5.82},
                              {"VINGRUPO", 28.31, 7.67}, {"VINCODIGO", 36.78, 7.67}, {"CATEC", 46.04, 18.26}};
    for (const auto& column : columns)
        detail.addField(QLatin1String(column.field), column.left, 0.6, column.width);
    detail.addLabel(QStringLiteral("-"), 64.29, 0.6, 1.06);
    detail.addField(QStringLiteral("NOME"), 65.88, 0.6, 103.45);
    addAmounts(detail, 0.6, false);
    detail.height = 4.50;
    detail.beforePrint = [this](FillState& state) { ppDetailBand1BeforePrint(state); };

    Band& summary = Relatorio.summary();
    summary.addLine(kBodyLeft, 0.6, kBodyWidth);
    Bold(summary.addLabel(QStringLiteral("TOTAL:"), 5.29, 1.6));
    addAmounts(summary, 1.6, true);
    summary.height = 13.23;
}

void Quadro3Report::ppDetailBand1BeforePrint(FillState& state)
{
    // Each printed row inverts the shading's visibility, so consecutive rows alternate. Nothing
    // resets it at group breaks, so the alternation runs on across them.
    state.setVisible(*ppShape2, !state.visible(*ppShape2));
}
