#include "UQuadro7Report.h"

namespace {

const double kLargura = 19.05;  // of every amount column

// The ten amount columns, left to right, with their heads (upper line,
// single line, lower line).
struct Coluna {
    const char* campo;
    double left;
    const char* acima;
    const char* unica;
    const char* abaixo;
};
const Coluna kColunas[] = {
    {"ARRECADADO", 81.23, "Arrecadação", "", "no Exercício"},
    {"SALDO_ANT", 100.81, "Saldo de Exerc.", "", "Anteriores"},
    {"SOMAF", 120.39, "", "Total", ""},
    {"EMPENHADO", 139.97, "Despesa", "", "Empenhada"},
    {"SOMAH", 159.54, "Rec.Vinc. A", "", "Empenhar"},
    {"LIQUIDADO", 179.12, "Despesa", "", "Liquidada"},
    {"SOMAJ", 198.70, "Rec.Vinc. A", "", "Liquidar"},
    {"PAGO", 218.28, "", "Despesa Paga", ""},
    {"SOMAL", 238.13, "Rec.Vinc. a ", "", "Pagar"},
    {"DISPONIVEL", 257.97, "", "Disponibilidade", ""},
};

TextItem& bold(TextItem& item)
{
    item.font.bold = true;
    return item;
}

// A bold caption centred over [from, to].
void centred(Band& band, const char* caption, double from, double to, double top)
{
    TextItem& item = bold(band.addLabel(QString::fromUtf8(caption), from, top, to - from));
    item.alignment = TextAlign::Center;
}

// The ten columns' totals over `group` (nullptr: every row), in bold.
void totals(Band& band, const Group* group, double top)
{
    for (const Coluna& coluna : kColunas) {
        TextItem& sum = bold(band.addSum(QString::fromLatin1(coluna.campo), coluna.left, top, kLargura, group));
        sum.displayFormat = kAmountSigned;
        sum.alignment = TextAlign::Right;
    }
}

}  // namespace

Quadro7Report::Quadro7Report() : StatementReport(Statement::Q7, QStringLiteral("cdsQ7"))
{
    buildReportBody();
}

void Quadro7Report::buildReportBody()
{
    // The column heads, on every page, also above a grand total that starts one.
    Group& quadro = Relatorio.addGroup(QStringLiteral("QUADRO"));
    quadro.newPage = true;
    quadro.reprintHeader = true;
    quadro.headsSummary = true;
    Band& heads = quadro.header();
    heads.height = 13.76;
    centred(heads, "VINCULAÇÃO", 3.97, 80.17, 0.27);
    centred(heads, "DISPONIBILIDADES", 81.23, 139.43, 0.27);
    centred(heads, "EXECUÇÃO DA DESPESA X RECURSOS FINANCEIROS VINCULADOS", 139.97, 257.18, 0.27);
    centred(heads, "DISPON.", 257.97, 277.55, 0.27);
    heads.addLine(3.70, 3.97, 277.28 - 3.70);
    bold(heads.addLabel(QStringLiteral("Fonte"), 3.97, 4.50));
    bold(heads.addLabel(QStringLiteral("Recurso"), 3.97, 7.67));
    bold(heads.addLabel(QString::fromUtf8("Cód."), 17.46, 4.50));
    bold(heads.addLabel(QStringLiteral("Aplic."), 17.46, 7.67));
    for (const Coluna& coluna : kColunas) {
        const std::pair<const char*, double> linhas[] = {
            {coluna.acima, 4.23}, {coluna.unica, 6.09}, {coluna.abaixo, 7.67}};
        for (const auto& [texto, top] : linhas) {
            if (!*texto)
                continue;
            TextItem& head = bold(heads.addLabel(QString::fromUtf8(texto), coluna.left, top, kLargura));
            head.alignment = TextAlign::Right;
        }
    }
    heads.addLine(3.70, 11.11, 277.28 - 3.70);
    quadro.footer().height = 0.0;

    Group& titulo = Relatorio.addGroup(QStringLiteral("TITULO"));
    titulo.keepTogether = true;

    // A group whose header shows its key fields (name, left, width) in bold
    // and its totals; the header goes with the group onto every page.
    struct Campo {
        const char* nome;
        double left;
        double width;
    };
    const auto totalizado = [this](const char* campo, double height, std::initializer_list<Campo> campos) {
        Group& group = Relatorio.addGroup(QString::fromLatin1(campo));
        group.reprintHeader = true;
        Band& header = group.header();
        header.height = height;
        for (const Campo& c : campos)
            bold(header.addField(QString::fromLatin1(c.nome), c.left, 0.0, c.width));
        totals(header, &group, 0.0);
    };
    totalizado("FONGRUPO", 3.44, {{"FONGRUPO", 3.97, 7.41}, {"FONGRUPODESC", 12.44, 67.73}});
    Relatorio.addGroup(QStringLiteral("VINGRUPO"));  // a change of tie group starts a new tie code
    totalizado("VINCODIGO", 3.70,
               {{"VINGRUPO", 12.44, 7.67}, {"VINCODIGO", 20.90, 7.67}, {"VINCODIGONOME", 30.16, 50.27}});

    Band& detail = Relatorio.detail();
    detail.height = 3.97;
    detail.addField(QStringLiteral("FONGRUPO"), 5.56, 0.0, 5.82);
    detail.addField(QStringLiteral("VINGRUPO"), 12.44, 0.0, 7.67);
    detail.addField(QStringLiteral("VINCODIGO"), 20.90, 0.0, 7.67);
    // A box as wide as the printer font's dash; the stand-in's is wider.
    detail.addLabel(QStringLiteral("-"), 29.10, 0.0, 0.85).autoSize = true;
    detail.addField(QStringLiteral("TITULO"), 30.43, 0.0, 50.01);
    for (const Coluna& coluna : kColunas) {
        TextItem& valor = detail.addField(QString::fromLatin1(coluna.campo), coluna.left, 0.0, kLargura);
        valor.displayFormat = kAmountSigned;
        valor.alignment = TextAlign::Right;
    }

    Band& summary = Relatorio.summary();
    summary.height = 13.23;
    summary.addLine(3.70, 0.79, 277.28 - 3.70);
    bold(summary.addLabel(QStringLiteral("TOTAL:"), 30.43, 1.3));
    totals(summary, nullptr, 1.3);
}
