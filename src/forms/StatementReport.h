#pragma once
// The frame every statement report shares: A4 landscape page, the page
// header with the municipality's identification and logo, the period, the
// annex label, the title block and the unit, and the page footer with the
// layout caption and the page count. Each statement's report adds its own
// column headings and body to the report the frame was built on.

#include <QString>

#include "report/ReportDefinition.h"
#include "report/ReportDocument.h"

// What differs between the statements' frames (millimetres, from the left
// page margin and the band's top).
struct StatementFrame {
    QString annex;            // "Anexo I"
    QString title;
    QString secondTitle;      // empty: none
    ReportFont secondTitleFont;
    bool secondTitleBetweenRules = false;  // a rule also between title and second title
    double secondTitleTop = 0.0;  // 0: right under the title
    double lowerRuleTop = 0.0;    // rule closing the title block; 0: right under its last line
    QString layoutCaption;    // footer caption, before VersaoPlanilha
    double bodyLeft = 0.0;
    double bodyWidth = 0.0;
    double headerHeight = 0.0;
    double footerHeight = 0.0;
    double rightEdge = 0.0;     // of the period and annex labels
    double periodTop = 15.88;
    double annexTop = 3.70;
    double titleTop = 23.55;
    double footerRuleTop = 6.88;
};

// Display formats of the amounts: with the minus sign of a negative, and
// without it.
inline const QString kAmountSigned = QStringLiteral("#,0.00;-#,0.00");
inline const QString kAmountUnsigned = QStringLiteral("#,0.00;#,0.00");

// Styles of the body items, applied to an item just added.
TextItem& Bold(TextItem& item);
TextItem& Amount(TextItem& item, const QString& displayFormat);  // right-aligned, in that format

// The frame of a statement, by its key in the statement table ("1" ... "5.1" ... "9").
const StatementFrame& StatementFrameOf(const QString& statement);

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
