/*
 * Keeps one row per statement that pairs its frame with a factory for its report class, and
 * answers frames and new reports from that table. rowOf builds a statement's row in a switch: it
 * starts from the common frame helper and then changes per-statement fields. StatementReportRowOf
 * builds the table once, on first use, and indexes it by StatementIndex.
 * CreateHeadlessStatementReport also drops reports that have only the frame, and sets the global
 * version suffix that the print parameters read.
 */
#include "StatementReports.h"

#include <QVector>
#include <stdexcept>

#include "BaseDados.h"
#include "UQuadro1Report.h"
#include "UQuadro2Report.h"
#include "UQuadro3Report.h"
#include "UQuadro4Report.h"
#include "UQuadro51Report.h"
#include "UQuadro5Report.h"
#include "UQuadro6Report.h"
#include "UQuadro7Report.h"
#include "UQuadro9Report.h"

namespace {

// Each report class is made with no arguments and handed back as its StatementReport base, so a
// row can keep make<T> as its factory.
template <class Report>
std::unique_ptr<StatementReport> make()
{
    return std::make_unique<Report>();
}

// What every frame sets; the rows change the rest afterwards.
StatementFrame frame(const QString& annex, const QString& title, const QString& layoutCaption, double bodyLeft,
                     double bodyWidth, double headerHeight, double footerHeight, double rightEdge)
{
    // Until a case changes them, the second title stays empty and the tops of the period, annex,
    // title and footer rule keep StatementFrame's values.
    StatementFrame frame;
    frame.annex = annex;
    frame.title = title;
    frame.layoutCaption = layoutCaption;
    frame.bodyLeft = bodyLeft;
    frame.bodyWidth = bodyWidth;
    frame.headerHeight = headerHeight;
    frame.footerHeight = footerHeight;
    frame.rightEdge = rightEdge;
    return frame;
}

StatementReportRow rowOf(Statement statement)
{
    switch (statement) {
    // Q1 has a bold italic 10 pt second title with a rule above it, and a footer rule 1.59 down
    // instead of 6.88.
    case Statement::Q1: {
        StatementFrame q1 =
            frame(QStringLiteral("Anexo I"), QStringLiteral("Receitas de Impostos"),
                  QString::fromUtf8("Receitas de Impostos - Base de Cálculo para Aplicação no Ensino -  "
                                    "(Layout de acordo com Quadro 1 - AUDESP)"),
                  18.79, 241.57, 35.98, 13.23, 260.35);
        q1.secondTitle = QString::fromUtf8("Base de Cálculo para Aplicação no Ensino");
        q1.secondTitleFont = RomanFont(10, true, true);
        q1.secondTitleBetweenRules = true;
        q1.footerRuleTop = 1.59;
        return {q1, make<Quadro1Report>};
    }
    case Statement::Q2:
        return {frame(QStringLiteral("Anexo II"), QString::fromUtf8("Relatório das Receitas Vinculadas de Educação"),
                      QString::fromUtf8("Receitas Vinculadas de Educação  -  (Layout de acordo com Quadro 2 - AUDESP)"),
                      18.79, 251.35, 29.63, 17.73, 270.91),
                make<Quadro2Report>};
    // Q3 pins its second title at 28.58 and its closing rule at 33.60, rather than placing them
    // from the title's foot.
    case Statement::Q3: {
        StatementFrame q3 =
            frame(QStringLiteral("Anexo III"), QString::fromUtf8("Despesas com Educação"),
                  QString::fromUtf8("Despesas com Educação  -  (Layout de acordo com Quadro 3 - AUDESP)"), 5.29, 273.32,
                  43.13, 17.73, 277.53);
        q3.secondTitle = QString::fromUtf8(
            "Despesas Orçamentárias com Recursos Próprios, Vinculados, FUNDEF e FUNDEB do "
            "Exercício e de Exercícios Anteriores");
        q3.secondTitleFont = RomanFont(9, false, true);
        q3.secondTitleTop = 28.58;
        q3.lowerRuleTop = 33.60;
        return {q3, make<Quadro3Report>};
    }
    case Statement::Q4: {
        StatementFrame q4 =
            frame(QStringLiteral("Anexo IV"), QString::fromUtf8("Movimentação Financeira da Educação"),
                  QString::fromUtf8("Movimentação Financeira da Educação -  (Layout de acordo com Quadro 4 - AUDESP)"),
                  8.20, 264.05, 28.84, 17.73, 272.24);
        // Q4 moves only its title, to 23.28 instead of 23.55.
        q4.titleTop = 23.28;
        return {q4, make<Quadro4Report>};
    }
    case Statement::Q5:
        return {
            frame(QStringLiteral("Anexo V"), QString::fromUtf8("Aplicações com Recursos do FUNDEB"),
                  QString::fromUtf8("Aplicação com Recursos do FUNDEB  -  (Layout de acordo com Quadro 5 - AUDESP)"),
                  5.29, 273.32, 29.10, 17.73, 277.53),
            make<Quadro5Report>};
    case Statement::Q51: {
        StatementFrame q51 =
            frame(QStringLiteral("Anexo V.1"), QString::fromUtf8("Aplicações com Recursos do FUNDEF"),
                  QString::fromUtf8("Aplicação com Recursos do FUNDEF - Saldo de Exercícios Anteriores  -  "
                                    "(Layout de acordo com Quadro 5.1 - AUDESP)"),
                  5.29, 273.32, 34.92, 17.73, 277.53);
        // Q5.1's second title is plain 11 pt and follows the title, with no rule between them.
        q51.secondTitle = QString::fromUtf8("Saldo de Exercícios Anteriores");
        q51.secondTitleFont = RomanFont(11);
        return {q51, make<Quadro51Report>};
    }
    case Statement::Q6: {
        StatementFrame q6 = frame(
            QStringLiteral("Anexo VI"), QString::fromUtf8("Aplicação dos Recursos Próprios em Ensino"),
            QString::fromUtf8("Aplicação dos Recursos Próprios em Ensino  -  (Layout de acordo com Quadro 6 - AUDESP)"),
            5.29, 273.32, 29.10, 10.05, 277.53);
        // Q6 has the shortest footer, 10.05, with its rule 2.12 down.
        q6.footerRuleTop = 2.12;
        return {q6, make<Quadro6Report>};
    }
    case Statement::Q7:
        return {frame(QStringLiteral("Anexo VII"),
                      QString::fromUtf8("Aplicações com Recursos Vinculados, Exceto FUNDEB e FUNDEF"),
                      QString::fromUtf8("Aplicações com Recursos Vinculados, Exceto FUNDEB e FUNDEF "
                                        "(Layout de acordo com Quadro 7 - AUDESP)"),
                      3.70, 273.58, 29.63, 17.73, 270.91),
                make<Quadro7Report>};
    case Statement::Q9: {
        StatementFrame q9 =
            frame(QStringLiteral("Anexo IX"), QString::fromUtf8("Quadro Resumo da Aplicação Em Educação"),
                  QString::fromUtf8("Quadro Resumo da Aplicação Em Educação Receitas e Aplicações Mínimas  -  "
                                    "(Layout de acordo com Quadro 9 - AUDESP) "),
                  18.79, 255.59, 29.10, 18.52, 274.37);
        // Q9 raises the period label to 15.61 and lowers the annex label to 9.79, from 15.88 and
        // 3.70.
        q9.periodTop = 15.61;
        q9.annexTop = 9.79;
        return {q9, make<Quadro9Report>};
    }
    }
    // Only a value outside every case reaches this throw.
    throw std::invalid_argument("no report row");
}

}  // namespace

const StatementReportRow& StatementReportRowOf(Statement statement)
{
    // The static is built once, on the first call, even when first calls run concurrently, and
    // every later call reads the same table.
    static const QVector<StatementReportRow> rows = EveryStatementRow(rowOf);
    return rows[StatementIndex(statement)];
}

const StatementFrame& StatementFrameOf(Statement statement)
{
    return StatementReportRowOf(statement).frame;
}

std::unique_ptr<StatementReport> CreateStatementReport(const StatementRun& run)
{
    // The run's id picks the row, and the row's factory builds a fresh report on each call.
    return StatementReportRowOf(run.id).create();
}

std::unique_ptr<StatementReport> CreateHeadlessStatementReport(const StatementRun& run)
{
    std::unique_ptr<StatementReport> report = CreateStatementReport(run);
    // A statement whose report adds no body of its own gives nullptr, and the version suffix is
    // then left untouched.
    if (!HasReportBody(report->Relatorio))
        return nullptr;
    // This is set only for a report that is kept, so the VersaoPlanilha parameter built afterwards
    // carries the current value.
    VersaoPlanilha = CurrentVersaoPlanilha();  // as the main window sets it
    return report;
}
