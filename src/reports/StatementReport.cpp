#include "StatementReport.h"

#include <QHash>
#include <stdexcept>

#include "BaseDados.h"
#include "dataset/DataSet.h"
#include "report/ReportFill.h"

namespace {

const QString kRoman = QStringLiteral("Roman 20cpi");

ReportFont roman(double size, bool bold = false, bool italic = false)
{
    return ReportFont{kRoman, size, bold, italic};
}

QHash<QString, StatementFrame> frames()
{
    QHash<QString, StatementFrame> table;
    auto add = [&table](const QString& statement, const QString& annex, const QString& title,
                        const QString& layoutCaption, double bodyLeft, double bodyWidth, double headerHeight,
                        double footerHeight, double rightEdge) -> StatementFrame& {
        StatementFrame& frame = table[statement];
        frame.annex = annex;
        frame.title = title;
        frame.layoutCaption = layoutCaption;
        frame.bodyLeft = bodyLeft;
        frame.bodyWidth = bodyWidth;
        frame.headerHeight = headerHeight;
        frame.footerHeight = footerHeight;
        frame.rightEdge = rightEdge;
        return frame;
    };

    StatementFrame& q1 = add(
        QStringLiteral("1"), QStringLiteral("Anexo I"), QStringLiteral("Receitas de Impostos"),
        QString::fromUtf8("Receitas de Impostos - Base de Cálculo para Aplicação no Ensino -  "
                          "(Layout de acordo com Quadro 1 - AUDESP)"),
        18.79, 241.57, 35.98, 13.23, 260.35);
    q1.secondTitle = QString::fromUtf8("Base de Cálculo para Aplicação no Ensino");
    q1.secondTitleFont = roman(10, true, true);
    q1.secondTitleBetweenRules = true;
    q1.footerRuleTop = 1.59;

    add(QStringLiteral("2"), QStringLiteral("Anexo II"),
        QString::fromUtf8("Relatório das Receitas Vinculadas de Educação"),
        QString::fromUtf8("Receitas Vinculadas de Educação  -  (Layout de acordo com Quadro 2 - AUDESP)"), 18.79,
        251.35, 29.63, 17.73, 270.91);

    StatementFrame& q3 = add(
        QStringLiteral("3"), QStringLiteral("Anexo III"), QString::fromUtf8("Despesas com Educação"),
        QString::fromUtf8("Despesas com Educação  -  (Layout de acordo com Quadro 3 - AUDESP)"), 5.29, 273.32, 43.13,
        17.73, 277.53);
    q3.secondTitle = QString::fromUtf8("Despesas Orçamentárias com Recursos Próprios, Vinculados, FUNDEF e FUNDEB do "
                                       "Exercício e de Exercícios Anteriores");
    q3.secondTitleFont = roman(9, false, true);
    q3.secondTitleTop = 28.58;
    q3.lowerRuleTop = 33.60;

    StatementFrame& q4 = add(
        QStringLiteral("4"), QStringLiteral("Anexo IV"), QString::fromUtf8("Movimentação Financeira da Educação"),
        QString::fromUtf8("Movimentação Financeira da Educação -  (Layout de acordo com Quadro 4 - AUDESP)"), 8.20,
        264.05, 28.84, 17.73, 272.24);
    q4.titleTop = 23.28;

    add(QStringLiteral("5"), QStringLiteral("Anexo V"), QString::fromUtf8("Aplicações com Recursos do FUNDEB"),
        QString::fromUtf8("Aplicação com Recursos do FUNDEB  -  (Layout de acordo com Quadro 5 - AUDESP)"), 5.29,
        273.32, 29.10, 17.73, 277.53);

    StatementFrame& q51 = add(
        QStringLiteral("5.1"), QStringLiteral("Anexo V.1"), QString::fromUtf8("Aplicações com Recursos do FUNDEF"),
        QString::fromUtf8("Aplicação com Recursos do FUNDEF - Saldo de Exercícios Anteriores  -  "
                          "(Layout de acordo com Quadro 5.1 - AUDESP)"),
        5.29, 273.32, 34.92, 17.73, 277.53);
    q51.secondTitle = QString::fromUtf8("Saldo de Exercícios Anteriores");
    q51.secondTitleFont = roman(11);

    StatementFrame& q6 = add(
        QStringLiteral("6"), QStringLiteral("Anexo VI"), QString::fromUtf8("Aplicação dos Recursos Próprios em Ensino"),
        QString::fromUtf8("Aplicação dos Recursos Próprios em Ensino  -  (Layout de acordo com Quadro 6 - AUDESP)"),
        5.29, 273.32, 29.10, 10.05, 277.53);
    q6.footerRuleTop = 2.12;

    add(QStringLiteral("7"), QStringLiteral("Anexo VII"),
        QString::fromUtf8("Aplicações com Recursos Vinculados, Exceto FUNDEB e FUNDEF"),
        QString::fromUtf8("Aplicações com Recursos Vinculados, Exceto FUNDEB e FUNDEF "
                          "(Layout de acordo com Quadro 7 - AUDESP)"),
        3.70, 273.58, 29.63, 17.73, 270.91);

    StatementFrame& q9 = add(
        QStringLiteral("9"), QStringLiteral("Anexo IX"), QString::fromUtf8("Quadro Resumo da Aplicação Em Educação"),
        QString::fromUtf8("Quadro Resumo da Aplicação Em Educação Receitas e Aplicações Mínimas  -  "
                          "(Layout de acordo com Quadro 9 - AUDESP) "),
        18.79, 255.59, 29.10, 18.52, 274.37);
    q9.periodTop = 15.61;
    q9.annexTop = 9.79;
    return table;
}

// A text right-aligned so that it ends at `rightEdge`.
TextItem& addRightAligned(Band& band, const QString& caption, double rightEdge, double top, double width)
{
    TextItem& item = band.addLabel(caption, rightEdge - width, top, width);
    item.alignment = TextAlign::Right;
    return item;
}

void buildPageHeader(Report& report, const StatementFrame& frame, StatementFrameItems& items)
{
    Band& header = report.pageHeader();
    header.height = frame.headerHeight;

    // Identification of the municipality, 21.7 mm high.
    header.addImage(&dm->cdsLogo, QStringLiteral("LOGO"), 18.52, 2.91, 17.99, 17.46);
    TextItem& municipio = header.addField(QStringLiteral("CLNT1"), 42.07, 3.70, 0.0, &dm->cdsCliente);
    municipio.font = ReportFont{QStringLiteral("Draft 10cpi"), 12.0, true};
    municipio.autoSize = true;
    header.addField(QStringLiteral("ENDERE"), 42.07, 9.79, 0.0, &dm->cdsCliente).autoSize = true;
    header.addField(QStringLiteral("CGC"), 42.07, 15.61, 0.0, &dm->cdsCliente).autoSize = true;
    header.addLabel(QString::fromUtf8("Ensino Exercício:"), 83.34, 15.61);
    header.addField(QStringLiteral("MEXER"), 107.16, 15.61, 0.0, &dm->cdsCliente).autoSize = true;

    items.ppPeriodo = &addRightAligned(header, QString(), frame.rightEdge, frame.periodTop, 120.0);
    items.ppPeriodo->parameter = kPeriodoParameter;
    items.ppPeriodo->font = roman(9);
    TextItem& annex = addRightAligned(header, frame.annex, frame.rightEdge, frame.annexTop, 40.0);
    annex.font = ReportFont{QStringLiteral("Courier New"), 8.0};

    // Title block: a rule, the title and the unit, the second title line
    // where there is one, and the rule that closes the block.
    const double left = frame.bodyLeft;
    const double width = frame.bodyWidth;
    header.addLine(left, 22.49, width);
    TextItem& TITULO = header.addLabel(frame.title, left, frame.titleTop, width);
    TITULO.font = roman(11, true);
    TITULO.alignment = TextAlign::Center;
    items.ppUnidade = &addRightAligned(header, QString(), left + width, frame.titleTop, 30.0);
    items.ppUnidade->parameter = kUnidadeParameter;

    double below = frame.titleTop + TextHeightMm(TITULO.font) + 0.4;  // the title's foot
    if (!frame.secondTitle.isEmpty()) {
        if (frame.secondTitleBetweenRules)
            header.addLine(left, below, width);
        const double top = frame.secondTitleTop > 0.0 ? frame.secondTitleTop : below + 0.4;
        TextItem& second = header.addLabel(frame.secondTitle, left, top, width);
        second.font = frame.secondTitleFont;
        second.alignment = TextAlign::Center;
        below = top + TextHeightMm(second.font) + 0.4;
    }
    header.addLine(left, frame.lowerRuleTop > 0.0 ? frame.lowerRuleTop : below, width);
}

void buildPageFooter(Report& report, const StatementFrame& frame, StatementFrameItems& items)
{
    Band& footer = report.pageFooter();
    footer.height = frame.footerHeight;
    footer.addLine(frame.bodyLeft, frame.footerRuleTop, frame.bodyWidth);
    const double textTop = frame.footerRuleTop + 1.0;
    items.ppLabelVersao = &footer.addLabel(frame.layoutCaption, frame.bodyLeft, textTop);
    items.ppLabelVersao->parameter = kVersaoParameter;
    items.ppLabelVersao->autoSize = true;
    footer.addPageCount(frame.bodyLeft, textTop, frame.bodyWidth).alignment = TextAlign::Right;
}

}  // namespace

TextItem& Bold(TextItem& item)
{
    item.font.bold = true;
    return item;
}

TextItem& Amount(TextItem& item, const QString& displayFormat)
{
    item.displayFormat = displayFormat;
    item.alignment = TextAlign::Right;
    return item;
}

const StatementFrame& StatementFrameOf(const QString& statement)
{
    static const QHash<QString, StatementFrame> table = frames();
    static const StatementFrame none;
    const auto found = table.constFind(statement);
    return found == table.constEnd() ? none : *found;
}

StatementFrameItems BuildStatementFrame(Report& report, const StatementFrame& frame)
{
    report.paperSize = QSizeF(297.0, 210.0);
    report.margin = 6.35;
    report.defaultFont = roman(8);
    StatementFrameItems items;
    buildPageHeader(report, frame, items);
    buildPageFooter(report, frame, items);
    return items;
}

ReportDocument FillStatementReport(Report& report, const ReportParameters& parameters)
{
    struct CloseClient {
        ~CloseClient() { dm->cdsCliente.close(); }
    } done;
    return FillReport(report, parameters);
}

bool HasReportBody(const Report& report)
{
    return report.groupCount() > 0 || !report.title().items().empty() || !report.detail().items().empty() ||
           !report.summary().items().empty();
}

ReportParameters StatementReportParameters(const QString& DataIni, const QString& DataFim, bool milhares)
{
    return {
        {kPeriodoParameter, QString::fromUtf8("Período: ") + DataIni + QString::fromUtf8("  até  ") + DataFim},
        {kUnidadeParameter, milhares ? QStringLiteral("R$ 1000") : QStringLiteral("R$ 1")},
        {kVersaoParameter, VersaoPlanilha},
    };
}

ReportParameters StatementReportParameters(const StatementPeriod& Periodo)
{
    const QString format = QStringLiteral("dd/MM/yyyy");
    return StatementReportParameters(Periodo.DataIni.toString(format), Periodo.DataFim.toString(format),
                                     Periodo.Divisor == 1000);
}

namespace {
const StatementRun& runOf(const QString& statement)
{
    const StatementRun* run = FindStatementRun(statement);
    if (!run)
        throw std::invalid_argument("no statement " + statement.toStdString());
    return *run;
}
}  // namespace

StatementReport::StatementReport(const QString& statement, const QString& mainDataSet)
    : run_(runOf(statement)), tables_(run_)
{
    Relatorio.dataSource = &dataSet(mainDataSet);
    const StatementFrameItems frame = BuildStatementFrame(Relatorio, StatementFrameOf(statement));
    ppPeriodo = frame.ppPeriodo;
    ppUnidade = frame.ppUnidade;
    ppLabelVersao = frame.ppLabelVersao;
}

StatementReport::~StatementReport() = default;

DataSet& StatementReport::dataSet(const QString& name) const
{
    const int index = run_.dataSets.indexOf(name);
    if (index < 0)
        throw DataSetError(QStringLiteral("no dataset ") + name);
    return *tables_.pointers()[index];
}

ReportDocument StatementReport::layOut(const ReportParameters& parameters)
{
    return FillStatementReport(Relatorio, parameters);
}
