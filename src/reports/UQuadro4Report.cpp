/*
 * Builds the statement 4 report. A QUADRO group per section starts on new pages and reprints its
 * heading. Under it come the ADM, SEQ, UG, FONGRUPO, GRUPO and TITULO groups, each header carrying
 * sums of the four unsigned amounts, then the detail rows. Handlers read the current row's QUADRO
 * to choose which group headers show. ADM shows only when QUADRO is "1" and SEQ only when it is
 * "2". FONGRUPO hides when it is "1", GRUPO and TITULO hide when it is "2", and UG always shows.
 * The section header's handler also sets its title and two column captions per section.
 */
#include "UQuadro4Report.h"

namespace {

const double kRuleLeft = 8.2;
const double kRuleWidth = 264.1;
const double kTop = 0.3;  // of the texts in their band

// The sums of the four amounts, bold, in their columns.
void addSums(Band& band, double top, const Group* over)
{
    const struct {
        const char* field;
        double left;
        double width;
    } sums[] = {{"SALDO_ANT", 171.4, 20.4}, {"ENTRADAS", 194.7, 24.6}, {"SAIDAS", 222.2, 20.4}, {"SALDO", 247.4, 20.4}};
    // Each sum is bold and printed without its sign, summed over the given group.
    for (const auto& sum : sums)
        Amount(Bold(band.addSum(QLatin1String(sum.field), sum.left, top, sum.width, over)), kAmountUnsigned);
}

// A bold text of the group headings, widened to its text.
TextItem& addHeading(TextItem& item)
{
    // autoSize lets the text take its content's width, so callers pass no width.
    item.autoSize = true;
    return Bold(item);
}

}  // namespace

Quadro4Report::Quadro4Report() : StatementReport(Statement::Q4, QStringLiteral("cdsQ4"))
{
    buildReportBody();
}

QString Quadro4Report::field(const char* name) const
{
    // Reads the current row's field as text; every handler decides from it.
    return Relatorio.dataSource->fieldByName(QLatin1String(name)).asString();
}

void Quadro4Report::buildSectionHeader(Group& quadro)
{
    const double line = TextHeightMm(Relatorio.defaultFont);
    Band& header = quadro.header();
    auto head = [&header](const QString& caption, double left, double top, double width, TextAlign alignment) {
        TextItem& item = Bold(header.addLabel(caption, left, top, width));
        item.alignment = alignment;
        return &item;
    };

    // The section title is empty when built; its handler fills it per section.
    ppLblQuadro = head(QString(), kRuleLeft, 0.8, 150.0, TextAlign::Left);
    ppLblQuadro->font.pointSize = 9;
    // The first rule follows the title's 9-point text height; the header's later rows and rules
    // are stacked from it with 0.5 gaps.
    const double rule1 = 0.8 + TextHeightMm(ppLblQuadro->font) + 0.6;
    header.addLine(kRuleLeft, rule1, kRuleWidth);

    const double upper = rule1 + 0.5;
    head(QString::fromUtf8("Classificação Contábil"), 8.2, upper, 82.8, TextAlign::Center);
    head(QString::fromUtf8("Domicílio Bancário"), 92.3, upper, 74.1, TextAlign::Center);
    head(QStringLiteral("Saldo Ex. Anterior"), 167.0, upper, 29.4, TextAlign::Right);
    head(QString::fromUtf8("Movimento até o Trimestre"), 196.8, upper, 45.8, TextAlign::Right);
    head(QStringLiteral("Saldo Atual"), 243.2, upper, 29.1, TextAlign::Right);
    const double rule2 = upper + line + 0.5;
    header.addLine(kRuleLeft, rule2, kRuleWidth);

    const double lower = rule2 + 0.5;
    // The "Órgão" and "Nome" heads are kept because the handler renames them to "Fonte" and
    // "Órgão" in section 2.
    ppOrgao = head(QString::fromUtf8("Órgão"), 8.2, lower, 12.4, TextAlign::Left);
    head(QString::fromUtf8("Código"), 18.5, lower, 12.7, TextAlign::Left);
    ppNome = head(QStringLiteral("Nome"), 32.3, lower, 8.7, TextAlign::Left);
    head(QStringLiteral("Banco"), 92.1, lower, 10.3, TextAlign::Left);
    head(QString::fromUtf8("Agência"), 102.9, lower, 13.2, TextAlign::Left);
    head(QStringLiteral("Conta"), 116.7, lower, 20.4, TextAlign::Left);
    head(QStringLiteral("Nome"), 137.6, lower, 28.8, TextAlign::Left);
    head(QStringLiteral("Saldo D/"), 167.0, lower, 29.4, TextAlign::Right);
    head(QStringLiteral("Entradas"), 196.6, lower, 22.8, TextAlign::Right);
    head(QString::fromUtf8("Saídas"), 219.9, lower, 22.8, TextAlign::Right);
    head(QStringLiteral("Valor D/"), 243.2, lower, 29.1, TextAlign::Right);
    const double rule3 = lower + line + 0.5;
    header.addLine(kRuleLeft, rule3, kRuleWidth);
    header.height = rule3 + 0.8;
    header.beforePrint = [this](FillState& state) { ppGroupHeaderBand6BeforePrint(state); };
}

void Quadro4Report::buildReportBody()
{
    const double line = TextHeightMm(Relatorio.defaultFont);
    const double rowHeight = line + 0.6;

    // QUADRO: the section, on pages of its own, its heading on each of them.
    Group& quadro = Relatorio.addGroup(QStringLiteral("QUADRO"));
    quadro.newPage = true;
    // The section heading and column headings repeat on every page of the section.
    quadro.reprintHeader = true;
    buildSectionHeader(quadro);
    Band& total = quadro.footer();
    total.addLine(kRuleLeft, 0.6, kRuleWidth);
    Bold(total.addLabel(QStringLiteral("TOTAL:"), kRuleLeft, 1.4));
    // Summed over the quadro group, so each section gets its own total.
    addSums(total, 1.4, &quadro);
    total.height = 1.4 + rowHeight;

    Group& adm = Relatorio.addGroup(QStringLiteral("ADM"));
    ppGroupHeaderBand1 = &adm.header();
    ppAdm = &Bold(ppGroupHeaderBand1->addLabel(QString(), 8.2, kTop, 150.0));
    // The ADM field is hidden. The label beside it shows the caption the handler derives from ADM.
    ppGroupHeaderBand1->addField(QStringLiteral("ADM"), 160.0, kTop, 8.0).visible = false;
    addSums(*ppGroupHeaderBand1, kTop, &adm);
    ppGroupHeaderBand1->height = rowHeight;
    ppGroupHeaderBand1->beforePrint = [this](FillState& state) { ppGroupHeaderBand1BeforePrint(state); };

    Group& seq = Relatorio.addGroup(QStringLiteral("SEQ"));
    ppGroupHeaderBand7 = &seq.header();
    // In section 2 the handler fills this label from the GRUPO field.
    ppSEQ = &Bold(ppGroupHeaderBand7->addLabel(QString(), 8.2, kTop, 150.0));
    ppGroupHeaderBand7->height = rowHeight;
    ppGroupHeaderBand7->beforePrint = [this](FillState& state) { ppGroupHeaderBand7BeforePrint(state); };

    // A group whose header shows `fields` from their lefts (bold, widened to
    // their text) and the group's four sums; `handler` runs before it prints.
    auto heading = [&](const char* field, std::initializer_list<std::pair<const char*, double>> fields,
                       std::function<void(FillState&)> handler = {}) -> Band* {
        Group& group = Relatorio.addGroup(QLatin1String(field));
        Band& header = group.header();
        for (const auto& [name, left] : fields)
            addHeading(header.addField(QLatin1String(name), left, kTop));
        addSums(header, kTop, &group);
        header.height = rowHeight;
        // The default empty handler leaves the UG header without one.
        header.beforePrint = std::move(handler);
        return &header;
    };
    // The UG header also gets a bold "Órgão:" label ahead of its UG field at 19.1.
    Bold(heading("UG", {{"UG", 19.1}, {"NOMEEMPRESA", 25.4}})->addLabel(QString::fromUtf8("Órgão:"), 8.2, kTop));
    ppGroupHeaderBand3 = heading("FONGRUPO", {{"FONGRUPO", 26.7}, {"FONGRUPODESC", 36.2}},
                                 [this](FillState& state) { ppGroupHeaderBand3BeforePrint(state); });
    // The FONGRUPO header may grow with its content.
    ppGroupHeaderBand3->growWithContent = true;
    ppGroupHeaderBand4 =
        heading("GRUPO", {{"GRUPO", 26.7}}, [this](FillState& state) { ppGroupHeaderBand4BeforePrint(state); });
    ppGroupHeaderBand5 =
        heading("TITULO", {{"TITULO", 32.3}}, [this](FillState& state) { ppGroupHeaderBand5BeforePrint(state); });

    Band& detail = Relatorio.detail();
    const struct {
        const char* field;
        double left;
        double width;
        bool amount;
        bool right;
    } columns[] = {
        {"VINGRUPO", 18.5, 4.7, false, false},       {"VINCODIGO", 24.6, 5.3, false, false},
        {"VINCODIGONOME", 32.3, 59.3, false, false}, {"BANCO", 92.1, 10.1, false, false},
        {"AGENCIA", 102.9, 12.7, false, false},      {"CONTA", 116.7, 20.1, false, false},
        {"CONTANOME", 137.6, 28.8, false, false},    {"SALDO_ANT", 167.2, 24.6, true, true},
        {"TIPOANT", 192.4, 4.0, false, true},        {"ENTRADAS", 196.8, 22.5, true, true},
        {"SAIDAS", 219.9, 22.8, true, true},         {"SALDO", 243.7, 24.1, true, true},
        {"TIPO", 268.3, 4.0, false, true},
    };
    // The right flag applies only where amount is false, so it right-aligns just TIPOANT and TIPO,
    // the D/C letters beside the balances.
    for (const auto& column : columns) {
        TextItem& item = detail.addField(QLatin1String(column.field), column.left, kTop, column.width);
        if (column.amount)
            Amount(item, kAmountUnsigned);
        else if (column.right)
            item.alignment = TextAlign::Right;
    }
    // A dash between the tie code, ending at 29.9, and its name at 32.3.
    detail.addLabel(QStringLiteral("-"), 30.7, kTop, 1.1);
    detail.height = rowHeight;
}

void Quadro4Report::ppGroupHeaderBand6BeforePrint(FillState& state)
{
    const QString quadro = field("QUADRO");
    // For a QUADRO other than "1" or "2", no caption is set here.
    if (quadro == QStringLiteral("1")) {
        state.setCaption(*ppLblQuadro, QString::fromUtf8("A) MOVIMENTAÇÃO BANCÁRIA"));
        state.setCaption(*ppOrgao, QString::fromUtf8("Órgão"));
        state.setCaption(*ppNome, QStringLiteral("Nome"));
    } else if (quadro == QStringLiteral("2")) {
        state.setCaption(*ppLblQuadro, QString::fromUtf8("B) MOVIMENTAÇÃO POR FONTE DE RECURSOS"));
        state.setCaption(*ppOrgao, QStringLiteral("Fonte"));
        state.setCaption(*ppNome, QString::fromUtf8("Órgão"));
    }
}

void Quadro4Report::ppGroupHeaderBand1BeforePrint(FillState& state)
{
    // The ADM header prints only in section 1, where it reads "direta" for ADM "D" and "indireta"
    // for any other value.
    const bool secao1 = field("QUADRO") == QStringLiteral("1");
    state.setVisible(*ppGroupHeaderBand1, secao1);
    if (secao1)
        state.setCaption(*ppAdm, field("ADM") == QStringLiteral("D")
                                     ? QString::fromUtf8("ÓRGÃOS DA ADMINISTRAÇÃO DIRETA")
                                     : QString::fromUtf8("ÓRGÃOS DA ADMINISTRAÇÃO INDIRETA"));
}

void Quadro4Report::ppGroupHeaderBand7BeforePrint(FillState& state)
{
    const bool secao2 = field("QUADRO") == QStringLiteral("2");
    // The SEQ header prints only in section 2.
    state.setVisible(*ppGroupHeaderBand7, secao2);
    if (secao2)
        state.setCaption(*ppSEQ, field("GRUPO"));
}

void Quadro4Report::ppGroupHeaderBand3BeforePrint(FillState& state)
{
    // It hides only for "1", so it shows in section 2 and for any other QUADRO value.
    state.setVisible(*ppGroupHeaderBand3, field("QUADRO") != QStringLiteral("1"));
}

void Quadro4Report::ppGroupHeaderBand4BeforePrint(FillState& state)
{
    // It hides only for "2", so it shows in section 1 and for any other QUADRO value; TITULO
    // follows the same rule.
    state.setVisible(*ppGroupHeaderBand4, field("QUADRO") != QStringLiteral("2"));
}

void Quadro4Report::ppGroupHeaderBand5BeforePrint(FillState& state)
{
    state.setVisible(*ppGroupHeaderBand5, field("QUADRO") != QStringLiteral("2"));
}
