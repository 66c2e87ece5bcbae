// Statements 5 and 5.1 printed from their windows on the hand-worked fixture
// journals and read back: the boxes side by side or above the expense table,
// the expense title below the boxes, the handlers that hide the revenue box's
// heads and footer and the empty sub-headings of statement 5, the
// sub-headings statement 5.1 always prints, Null cells printed blank and the
// "0.00 %" percentages.

#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "StatementReports.h"
#include "StatementWindows.h"
#include "UQuadro5.h"
#include "UQuadro51.h"
#include "WindowFixture.h"
#include "fixtures/FundJournals.h"
#include "report/ReportExporters.h"
#include "support/PdfText.h"

namespace {

constexpr double kMargin = 6.35;

// The texts of the page that are `text`, trimmed.
std::vector<PageText> textsEqualTo(const ReportPage& page, const QString& text)
{
    std::vector<PageText> found;
    for (const PageOp& op : page.ops)
        if (const auto* item = std::get_if<PageText>(&op); item && item->text.trimmed() == text)
            found.push_back(*item);
    return found;
}

// The one text of the page that is `text`, or an empty one.
PageText textOf(const ReportPage& page, const QString& text)
{
    const std::vector<PageText> found = textsEqualTo(page, text);
    EXPECT_EQ(found.size(), 1u) << text.toStdString();
    return found.empty() ? PageText() : found.front();
}

// How many bold texts of the page are `text`.
int boldCount(const ReportPage& page, const QString& text)
{
    int count = 0;
    for (const PageText& item : textsEqualTo(page, text))
        count += item.font.bold ? 1 : 0;
    return count;
}

// The rules that start at `left` (from the page margin).
int rulesFrom(const ReportPage& page, double left)
{
    int count = 0;
    for (const PageOp& op : page.ops)
        if (const auto* line = std::get_if<PageLine>(&op); line && qAbs(line->line.x1() - (kMargin + left)) < 1e-6)
            ++count;
    return count;
}

class FundReportTest : public WindowFixture {
protected:
    // Prints from the window (first quarter); the PDF's text goes to `text`.
    template <class Window>
    ReportDocument print(QString& text)
    {
        Window window;
        window.show();
        pickQuarter(window, 0);
        window.BtnImprimir->click();
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(previews.size(), 1u);
        const ReportDocument document = previews.empty() ? ReportDocument() : previews.back();
        previews.clear();
        const QString pdf = folder.filePath(QStringLiteral("Report.pdf"));
        PdfExporter().write(document, pdf);
        text = PdfText(pdf);
        return document;
    }

    QTemporaryDir folder;
};

TEST_F(FundReportTest, Statement5PrintsTheTwoBoxesAndTheExpenseTableUnderThem)
{
    AddFundebJournal(db);
    QString text;
    const ReportDocument document = print<TFrmQuadro5>(text);
    ASSERT_EQ(document.pageCount(), 1);
    const ReportPage& page = document.pages[0];
    for (const char* frame : {"Anexo V", "Aplicações com Recursos do FUNDEB", "R$ 1", "Página 1 de 1",
                              "(Layout de acordo com Quadro 5 - AUDESP) - Planilha - Versão 2011-2)"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(frame))) << frame;

    // The revenue box: heads and "Total da Receita" over the revenue group only.
    EXPECT_EQ(textsEqualTo(page, QString::fromUtf8("Previsão Atualizada")).size(), 1u);
    EXPECT_EQ(textsEqualTo(page, QStringLiteral("Total da Receita")).size(), 1u);
    EXPECT_TRUE(text.contains(PdfLine({"Total da Receita", "1.200,00", "1.000,00"})));
    EXPECT_TRUE(text.contains(PdfLine({"MAGISTÉRIO (60%)", "720,00", "600,00"})));
    // The retention box beside it: retentions without their sign, the signed
    // difference under its caption.
    const PageText retencoes = textOf(page, QString::fromUtf8("RETENÇÕES AO FUNDEB"));
    EXPECT_GT(retencoes.rect.left(), kMargin + 151.871);
    EXPECT_DOUBLE_EQ(retencoes.rect.top(), textOf(page, QStringLiteral("RECEITAS DO FUNDEB")).rect.top());
    EXPECT_TRUE(text.contains(PdfLine({"Transferências Recebidas", "Retenções"})));
    EXPECT_TRUE(text.contains(PdfLine({"800,00", "200,25"})));
    EXPECT_TRUE(text.contains(QStringLiteral("Recebido - Retido: (GANHO)")));

    // The expense title and heads below both boxes, once.
    const double title = textOf(page, QStringLiteral("DESPESAS COM RECURSOS DO FUNDEB")).rect.top();
    for (const char* above : {"MAGISTÉRIO (60%)", "599,75"}) {
        const PageText box = textOf(page, QString::fromUtf8(above));
        EXPECT_GT(title, box.rect.bottom()) << above;
    }
    EXPECT_EQ(textsEqualTo(page, QStringLiteral("Valor")).size(), 4u);

    // The table: centred amounts, "0.00 %" percentages, Null cells blank,
    // sub-headings only over the deductions.
    EXPECT_TRUE(text.contains(
        PdfLine({"TOTAL", "800,00", "66,67 %", "983,33", "98,33 %", "333,33", "33,33 %", "250,00", "25,00 %"})));
    EXPECT_TRUE(text.contains(PdfLine({"(-) Desp.c/ Aposent. (3.1.90.01.00)", "50,00", "5,00 %", "0,00"})));
    EXPECT_EQ(textOf(page, QStringLiteral("983,33")).align, TextAlign::Center);
    EXPECT_EQ(textOf(page, QStringLiteral("98,33 %")).align, TextAlign::Right);
    EXPECT_EQ(boldCount(page, QString::fromUtf8("MAGISTÉRIO")), 1);
    EXPECT_EQ(boldCount(page, QStringLiteral("OUTRAS")), 1);
    EXPECT_EQ(rulesFrom(page, 5.291), 2);
    EXPECT_TRUE(text.contains(QString::fromUtf8(
        "DESPESAS LÍQUIDAS - PERCENTUAL DE APLICAÇÃO CONSIDERADAS SOMENTE AS RECEITAS DO EXERCÍCIO")));
}

TEST_F(FundReportTest, Statement5WithoutRevenuesPrintsTheAmountsWithoutPercentages)
{
    AddFundebJournal(db);
    db.exec(QStringLiteral("delete from CONDIA_TCE where CODRE in ('17240100', '13250102');"));
    QString text;
    const ReportDocument document = print<TFrmQuadro5>(text);
    ASSERT_EQ(document.pageCount(), 1);
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\d %"))));
    EXPECT_TRUE(text.contains(PdfLine({"TOTAL", "800,00", "983,33", "333,33", "250,00"})));
    // Nothing received: the loss keeps its minus sign.
    EXPECT_TRUE(text.contains(QStringLiteral("Recebido - Retido: (PERDA)")));
    EXPECT_TRUE(text.contains(QStringLiteral("-200,25")));
}

TEST_F(FundReportTest, Statement51PrintsBoxAThenTheTableThenBoxC)
{
    AddFundefJournal(db);
    QString text;
    const ReportDocument document = print<TFrmQuadro51>(text);
    ASSERT_EQ(document.pageCount(), 1);
    const ReportPage& page = document.pages[0];
    for (const char* frame : {"Anexo V.1", "Aplicações com Recursos do FUNDEF", "Saldo de Exercícios Anteriores",
                              "(Layout de acordo com Quadro 5.1 - AUDESP) - Planilha - Versão 2011-2)"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(frame))) << frame;

    // Top to bottom: box A, the expense title, the table, box C.
    const double boxA = textOf(page, QString::fromUtf8("RECEITAS DE EXERCÍCIOS ANTERIORES NÃO APLICADAS")).rect.top();
    const double total = textOf(page, QString::fromUtf8("TOTAL DAS RECEITAS A APLICAR NO EXERCÍCIO")).rect.bottom();
    const double title = textOf(page, QStringLiteral("DESPESAS COM RECURSOS DO FUNDEF")).rect.top();
    const double table = textOf(page, QString::fromUtf8("APLICAÇÃO NO EXERCÍCIO")).rect.top();
    const double boxC = textOf(page, QString::fromUtf8("SALDO PENDENTE DE APLICAÇÃO")).rect.top();
    EXPECT_LT(boxA, total);
    EXPECT_LT(total, title);
    EXPECT_LT(title, table);
    EXPECT_LT(table, boxC);
    EXPECT_LT(textOf(page, QStringLiteral("3.000,00")).rect.bottom(), boxC);
    EXPECT_TRUE(text.contains(PdfLine({"TOTAL DAS RECEITAS A APLICAR NO EXERCÍCIO", "10.000,00"})));
    EXPECT_TRUE(text.contains(PdfLine({"SALDO PENDENTE DE APLICAÇÃO", "7.000,00"})));
    EXPECT_TRUE(textOf(page, QStringLiteral("7.000,00")).font.bold);

    EXPECT_TRUE(text.contains(
        PdfLine({"TOTAL", "3.400,00", "34,00 %", "3.500,00", "35,00 %", "1.200,00", "12,00 %", "800,00", "8,00 %"})));
    EXPECT_TRUE(text.contains(PdfLine({"(-) Desp.c/ Pensões (3.1.90.03.00)", "200,00", "2,00 %", "200,00"})));
    // Every SUBGRUPO break prints its heading, the empty ones as a rule.
    EXPECT_EQ(rulesFrom(page, 5.291), 4);
}

TEST_F(FundReportTest, Statement51WithNothingToApplyPrintsANegativeBalance)
{
    AddFundefJournal(db);
    db.exec(QStringLiteral("delete from CONDIA_TCE where BALCO in ('193290100', '191140000');"));
    QString text;
    print<TFrmQuadro51>(text);
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\d %"))));
    EXPECT_TRUE(text.contains(PdfLine({"SALDO PENDENTE DE APLICAÇÃO", "-3.000,00"})));
}

TEST_F(FundReportTest, TheHeadlessReportsLayOutWhatThePrintsShow)
{
    AddFundebJournal(db);
    AddFundefJournal(db);
    QString text;
    const ReportDocument printed5 = print<TFrmQuadro5>(text);
    const ReportDocument printed51 = print<TFrmQuadro51>(text);
    const StatementPeriod period{QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 3, 31), 1};
    for (const auto& [numero, printed] : {std::pair{"5", printed5}, {"5.1", printed51}}) {
        SCOPED_TRACE(numero);
        const std::unique_ptr<StatementReport> report =
            CreateHeadlessStatementReport(*FindStatementRun(QString::fromLatin1(numero)));
        ASSERT_TRUE(report);
        FindStatementRun(QString::fromLatin1(numero))->run(report->runDataSets(), period);
        EXPECT_EQ(report->layOut(StatementReportParameters(period)), printed);
    }
}

}  // namespace
