/*
 * Builds the frame that the statement reports share and fills it. BuildStatementFrame sets the
 * page, the default font and both page bands, and returns the items that print the Periodo,
 * Unidade and VersaoPlanilha parameters; StatementReportParameters makes those values for a print.
 * StatementReport ties a statement's datasets to a Report whose source is the named main dataset
 * and whose frame comes from the statement's row. layOut fills that report through
 * FillStatementReport, which closes the municipality record once the fill is done.
 */
#include "StatementReport.h"

#include "BaseDados.h"
#include "dataset/DataSet.h"
#include "report/ReportFill.h"

namespace {

// A text right-aligned so that it ends at `rightEdge`.
TextItem& addRightAligned(Band& band, const QString& caption, double rightEdge, double top, double width)
{
    // The label's left is the right edge less its width: a 120 mm label ending at 260.35 starts at
    // 140.35.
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
    // These fields read the cdsCliente record, not the report's source; they are given no width
    // and are set to autoSize.
    TextItem& municipio = header.addField(QStringLiteral("CLNT1"), 42.07, 3.70, 0.0, &dm->cdsCliente);
    municipio.font = ReportFont{QStringLiteral("Draft 10cpi"), 12.0, true};
    municipio.autoSize = true;
    header.addField(QStringLiteral("ENDERE"), 42.07, 9.79, 0.0, &dm->cdsCliente).autoSize = true;
    header.addField(QStringLiteral("CGC"), 42.07, 15.61, 0.0, &dm->cdsCliente).autoSize = true;
    header.addLabel(QString::fromUtf8("Ensino Exercício:"), 83.34, 15.61);
    header.addField(QStringLiteral("MEXER"), 107.16, 15.61, 0.0, &dm->cdsCliente).autoSize = true;

    // The period and unit labels start empty; their parameters fill them at each print.
    items.ppPeriodo = &addRightAligned(header, QString(), frame.rightEdge, frame.periodTop, 120.0);
    items.ppPeriodo->parameter = kPeriodoParameter;
    items.ppPeriodo->font = RomanFont(9);
    TextItem& annex = addRightAligned(header, frame.annex, frame.rightEdge, frame.annexTop, 40.0);
    annex.font = ReportFont{QStringLiteral("Courier New"), 8.0};

    // Title block: a rule, the title and the unit, the second title line
    // where there is one, and the rule that closes the block.
    const double left = frame.bodyLeft;
    const double width = frame.bodyWidth;
    header.addLine(left, 22.49, width);
    TextItem& TITULO = header.addLabel(frame.title, left, frame.titleTop, width);
    TITULO.font = RomanFont(11, true);
    TITULO.alignment = TextAlign::Center;
    items.ppUnidade = &addRightAligned(header, QString(), left + width, frame.titleTop, 30.0);
    items.ppUnidade->parameter = kUnidadeParameter;

    // below follows the foot of the last title line plus 0.4. A second title goes there unless
    // secondTitleTop gives its top, with a rule above it when secondTitleBetweenRules is set. The
    // closing rule goes at below unless lowerRuleTop is above 0.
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

ReportFont RomanFont(double size, bool bold, bool italic)
{
    return ReportFont{QStringLiteral("Roman 20cpi"), size, bold, italic};
}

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

StatementFrameItems BuildStatementFrame(Report& report, const StatementFrame& frame)
{
    // A4 landscape, in millimetres.
    report.paperSize = QSizeF(297.0, 210.0);
    report.margin = 6.35;
    report.defaultFont = RomanFont(8);
    StatementFrameItems items;
    buildPageHeader(report, frame, items);
    buildPageFooter(report, frame, items);
    return items;
}

ReportDocument FillStatementReport(Report& report, const ReportParameters& parameters)
{
    // A local's destructor closes cdsCliente after FillReport has produced its result, and also
    // while an exception from FillReport unwinds.
    struct CloseClient {
        ~CloseClient() { dm->cdsCliente.close(); }
    } done;
    return FillReport(report, parameters);
}

bool HasReportBody(const Report& report)
{
    // A group counts as body even with no items; otherwise any item in the title, detail or
    // summary band does.
    return report.groupCount() > 0 || !report.title().items().empty() || !report.detail().items().empty() ||
           !report.summary().items().empty();
}

ReportParameters StatementReportParameters(const QString& DataIni, const QString& DataFim, bool milhares)
{
    // The period text joins the two dates with até, padded by two spaces on each side.
    return {
        {kPeriodoParameter, QString::fromUtf8("Período: ") + DataIni + QString::fromUtf8("  até  ") + DataFim},
        {kUnidadeParameter, milhares ? QStringLiteral("R$ 1000") : QStringLiteral("R$ 1")},
        {kVersaoParameter, VersaoPlanilha},
    };
}

ReportParameters StatementReportParameters(const StatementPeriod& Periodo)
{
    const QString format = QStringLiteral("dd/MM/yyyy");
    // Only a divisor of exactly 1000 gives the thousands unit; any other divisor prints R$ 1.
    return StatementReportParameters(Periodo.DataIni.toString(format), Periodo.DataFim.toString(format),
                                     Periodo.Divisor == 1000);
}

// run_ is initialised before tables_, as declared, and tables_ is built from it. Both are ready
// before the body sets Relatorio's source and builds the frame on it.
StatementReport::StatementReport(Statement statement, const QString& mainDataSet)
    : run_(StatementRunOf(statement)), tables_(run_)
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
    // A dataset's position in run_.dataSets is its position in tables_.pointers(), so the name
    // picks the matching table.
    const int index = run_.dataSets.indexOf(name);
    if (index < 0)
        throw DataSetError(QStringLiteral("no dataset ") + name);
    return *tables_.pointers()[index];
}

ReportDocument StatementReport::layOut(const ReportParameters& parameters)
{
    return FillStatementReport(Relatorio, parameters);
}
