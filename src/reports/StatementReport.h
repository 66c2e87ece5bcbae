#pragma once
// The frame every statement report shares: A4 landscape page, the page
// header with the municipality's identification and logo, the period, the
// annex label, the title block and the unit, and the page footer with the
// layout caption and the page count. Each statement's report adds its own
// column headings and body to the report the frame was built on.
// StatementReport is a statement's report without its window: the window
// owns one, and a headless tool lays one out alone.

#include <QString>
#include <QVector>

#include "StatementRun.h"
#include "report/ReportDefinition.h"
#include "report/ReportDocument.h"

// What differs between the statements' frames (millimetres, from the left
// page margin and the band's top).
struct StatementFrame {
    QString annex;  // "Anexo I"
    QString title;
    QString secondTitle;  // empty: none
    ReportFont secondTitleFont;
    bool secondTitleBetweenRules = false;  // a rule also between title and second title
    double secondTitleTop = 0.0;           // 0: right under the title
    double lowerRuleTop = 0.0;             // rule closing the title block; 0: right under its last line
    QString layoutCaption;                 // footer caption, before VersaoPlanilha
    double bodyLeft = 0.0;
    double bodyWidth = 0.0;
    double headerHeight = 0.0;
    double footerHeight = 0.0;
    double rightEdge = 0.0;  // of the period and annex labels
    double periodTop = 15.88;
    double annexTop = 3.70;
    double titleTop = 23.55;
    double footerRuleTop = 6.88;
};

// Display formats of the amounts: with the minus sign of a negative, and
// without it; and of the percentages.
inline const QString kAmountSigned = QStringLiteral("#,0.00;-#,0.00");
inline const QString kAmountUnsigned = QStringLiteral("#,0.00;#,0.00");
inline const QString kPercent = QStringLiteral("0.00 %");

// Styles of the body items, applied to an item just added.
TextItem& Bold(TextItem& item);
TextItem& Amount(TextItem& item, const QString& displayFormat);  // right-aligned, in that format

// The frame of a statement, from its row of the report table.
const StatementFrame& StatementFrameOf(Statement statement);

// The type face of the statements' reports ("Roman 20cpi") at `size` points.
ReportFont RomanFont(double size, bool bold = false, bool italic = false);

// The fill parameters of the frame, handed to each print: the period text,
// the unit label and the footer's version suffix (after the layout caption).
inline const QString kPeriodoParameter = QStringLiteral("Periodo");
inline const QString kUnidadeParameter = QStringLiteral("Unidade");
inline const QString kVersaoParameter = QStringLiteral("VersaoPlanilha");

// The frame's items that print those parameters.
struct StatementFrameItems {
    TextItem* ppPeriodo = nullptr;
    TextItem* ppUnidade = nullptr;
    TextItem* ppLabelVersao = nullptr;
};

// Builds the frame on `report` (whose main source is already set): page
// settings, the default type face and the page header and footer bands.
StatementFrameItems BuildStatementFrame(Report& report, const StatementFrame& frame);

// Lays the report out (both passes) with the print's parameters and closes
// the municipality record afterwards, as the report's pipeline over it does
// when a run is done.
ReportDocument FillStatementReport(Report& report, const ReportParameters& parameters);

// Whether the report has a body of its own besides the frame: groups, or
// items in its title, detail or summary band.
bool HasReportBody(const Report& report);

// What a print hands to the report: the period label from the period's
// dates as the date edits show them, the unit label ("R$ 1000" when
// `milhares`, else "R$ 1") and the footer's version suffix.
ReportParameters StatementReportParameters(const QString& DataIni, const QString& DataFim, bool milhares);
// The same for a period: its dates as dd/MM/yyyy, its divisor's unit.
ReportParameters StatementReportParameters(const StatementPeriod& Periodo);

// A statement's report on datasets of its own: the datasets its computation
// fills, in its order, and the report on them, the frame built; each
// statement's report adds its body and the body's handlers.
class StatementReport {
public:
    // `statement`: its row of the statement table; `mainDataSet`: the
    // dataset the report runs over ("cdsQ1").
    StatementReport(Statement statement, const QString& mainDataSet);
    virtual ~StatementReport();
    StatementReport(const StatementReport&) = delete;
    StatementReport& operator=(const StatementReport&) = delete;

    Report Relatorio;
    TextItem* ppPeriodo;
    TextItem* ppUnidade;
    TextItem* ppLabelVersao;

    const StatementRun& run() const { return run_; }
    // The dataset of that name ("cdsQ1"); throws when there is none.
    DataSet& dataSet(const QString& name) const;
    // The datasets the statement's computation fills, in its order.
    const QVector<DataSet*>& runDataSets() const { return tables_.pointers(); }
    // The report of the run the datasets hold, as a print lays it out, both
    // passes, with the print's parameters; the definition stays as it was.
    ReportDocument layOut(const ReportParameters& parameters);

private:
    const StatementRun& run_;
    StatementTables tables_;
};
