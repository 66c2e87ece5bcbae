// Statement 7 printed from its window on a fixture database and read back: the
// empty source group first, the totals of each source group and tie code
// above their rows, the column heads and the headers of the groups that go on
// reprinted on the next page with their full totals, negative amounts with
// their sign, and the grand total, headed by the column heads when it starts
// a page. The heads print in the header's type size, whole, in their columns;
// the text file holds every text whole, each amount column on one edge.

#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ReportPages.h"
#include "UQuadro7.h"
#include "WindowFixture.h"
#include "report/ReportExporters.h"
#include "report/ReportText.h"
#include "support/PdfText.h"
#include "widgets/RadioGroup.h"

namespace {

class Quadro7ReportTest : public WindowFixture {
protected:
    void SetUp() override
    {
        db.exec(QStringLiteral(
            "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('01', 'TESOURO');\n"
            "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('02', 'ESTADO');\n"
            "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('05', 'UNIAO');\n"
            "insert into VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) values ('220', '001', 'MERENDA');\n"
            "insert into VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) values ('251', '005', 'CONVENIO');\n"
            "insert into VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) values ('210', '001', 'QESE');\n"
            "insert into TABEMPRESA (EMPRESA, NOME, ADM) values (1, 'PREFEITURA', 'D');\n"));
        QVector<JournalEntry> journal = {
            // Cash without a source group: 5.00 available.
            {.BALCO = "111110100", .IE = 1, .UG = 1, .VINGRUPO = "220", .VINCODIGO = "001", .DEBIT = 5},
            // An expense without revenue: 40.00 left to commit below zero.
            {.BALCO = "292130100",
             .FONGRUPO = "01",
             .VINGRUPO = "210",
             .VINCODIGO = "001",
             .CDFUNCAO = "12",
             .CDSUBFUNCAO = "361",
             .CREDI = 40},
            {.BALCO = "191140000",
             .CODRE = "17213500",
             .FONGRUPO = "02",
             .VINGRUPO = "251",
             .VINCODIGO = "005",
             .DEBIT = 7},
        };
        // Forty revenue codes of one tie code, 1.00 to 40.00: 820.00 in
        // rows that run over two pages.
        for (int i = 1; i <= 40; ++i)
            journal.append({.BALCO = "191140000",
                            .CODRE = QStringLiteral("1721%1").arg(i, 4, 10, QLatin1Char('0')),
                            .FONGRUPO = "05",
                            .VINGRUPO = "220",
                            .VINCODIGO = "001",
                            .DEBIT = double(i)});
        db.addJournal(journal);
    }

    ReportDocument print()
    {
        TFrmQuadro7 window;
        return WindowFixture::print(window);
    }
};

TEST_F(Quadro7ReportTest, GroupsGoOnWithTheirHeadsAndFullTotalsOnTheNextPage)
{
    const ReportDocument document = print();
    ASSERT_EQ(document.pageCount(), 2);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("Report.pdf"));
    PdfExporter().write(document, pdf);
    const QStringList pages = PdfText(pdf).split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);

    // Source group 05 and its tie code 220 001 (ARRECADADO, SALDO_ANT,
    // SOMAF, EMPENHADO, SOMAH, LIQUIDADO, SOMAJ, PAGO, SOMAL, DISPONIVEL).
    const QStringList total820 = {"820,00", "0,00",   "820,00", "0,00",   "820,00",
                                  "0,00",   "820,00", "0,00",   "820,00", "0,00"};
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page + 1);
        const QString& onPage = pages[page];
        for (const char* expected :
             {"Anexo VII", "Aplicações com Recursos Vinculados, Exceto FUNDEB e FUNDEF", "VINCULAÇÃO",
              "DISPONIBILIDADES", "EXECUÇÃO DA DESPESA X RECURSOS FINANCEIROS VINCULADOS", "DISPON.", "Arrecadação",
              "Saldo de Exerc.", "Rec.Vinc. A", "Despesa Paga", "Disponibilidade", "Fonte", "Recurso",
              "(Layout de acordo com Quadro 7 - AUDESP) - Planilha - Versão 2011-2)"})
            EXPECT_TRUE(onPage.contains(QString::fromUtf8(expected))) << expected;
        EXPECT_TRUE(onPage.contains(QStringLiteral("Página %1 de 2").arg(page + 1)));
        EXPECT_TRUE(onPage.contains(PdfLine(QStringList{"05", "UNIAO"} + total820))) << onPage.toStdString();
        EXPECT_TRUE(onPage.contains(PdfLine(QStringList{"220", "001", "MERENDA"} + total820)));
    }
    // The rows before source group 05: the empty source group first, then 01
    // with its negative amounts, then 02.
    const QString& first = pages[0];
    const qsizetype empty = first.indexOf(PdfLine(
        {"220", "001", "MERENDA", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "5,00"}));
    const qsizetype tesouro = first.indexOf(
        PdfLine({"01", "TESOURO", "0,00", "0,00", "0,00", "40,00", "-40,00", "0,00", "0,00", "0,00", "0,00", "0,00"}));
    const qsizetype estado = first.indexOf(PdfLine({"02", "ESTADO", "7,00"}));
    EXPECT_GE(empty, 0);
    EXPECT_GT(tesouro, empty);
    EXPECT_GT(estado, tesouro);
    EXPECT_TRUE(first.contains(PdfLine({"05", "220", "001", "-", "APLICAÇÃO", "1,00"})));
    EXPECT_FALSE(pages[1].contains(PdfLine({"02", "ESTADO"})));  // its group ended on page 1
    EXPECT_TRUE(pages[1].contains(PdfLine({"05", "220", "001", "-", "APLICAÇÃO", "40,00"})));
    EXPECT_FALSE(first.contains(QStringLiteral("TOTAL:")));
    EXPECT_TRUE(pages[1].contains(
        PdfLine({"TOTAL:", "827,00", "0,00", "827,00", "40,00", "787,00", "0,00", "827,00", "0,00", "827,00", "5,00"})))
        << pages[1].toStdString();
}

TEST_F(Quadro7ReportTest, AmountHeadsPrintWholeInTheHeadersTypeSizeAboveTheRule)
{
    const ReportDocument document = print();
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("Report.pdf"));
    PdfExporter().write(document, pdf);
    const QList<PdfWord> words = PdfWords(pdf).value(0);
    const QList<double> rules = PdfRules(pdf, 1);

    // The header of the columns: from the page header's foot to its rule
    // under the heads (mm from the paper's top).
    const double top = 6.35 + 29.63;
    const auto rule = std::find_if(rules.cbegin(), rules.cend(), [&](double y) { return y > top + 8.0; });
    ASSERT_NE(rule, rules.cend());
    EXPECT_NEAR(*rule, top + 11.11, 0.2);
    const QList<PdfWord> fonte = PdfWordsReading(words, QStringLiteral("Fonte"));
    ASSERT_FALSE(fonte.isEmpty());
    const double headHeight = fonte.first().box.height();  // 8 pt bold, like every head of this header

    const double blank = TextWidthMm(ReportFont{QStringLiteral("Roman 20cpi"), 8.0, true}, QStringLiteral(" "));
    const struct {
        const char* word;  // the last word of a head's line
        double columnLeft;
        bool blankAfter;  // the head ends in a blank
    } heads[] = {
        {"Arrecadação", 81.23, false},
        {"Exercício", 81.23, false},
        {"Exerc.", 100.81, false},
        {"Anteriores", 100.81, false},
        {"Total", 120.39, false},
        {"Despesa", 139.97, false},
        {"Empenhada", 139.97, false},
        {"A", 159.54, false},
        {"Empenhar", 159.54, false},
        {"Despesa", 179.12, false},
        {"Liquidada", 179.12, false},
        {"A", 198.70, false},
        {"Liquidar", 198.70, false},
        {"Paga", 218.28, false},
        {"a", 238.13, true},
        {"Pagar", 238.13, false},
        {"Disponibilidade", 257.97, false},
    };
    for (const auto& head : heads) {
        SCOPED_TRACE(std::string(head.word) + " at " + std::to_string(head.columnLeft));
        const double right = 6.35 + head.columnLeft + 19.05 - (head.blankAfter ? blank : 0.0);
        const QList<PdfWord> found = PdfWordsReading(words, QString::fromUtf8(head.word));
        const auto word = std::find_if(found.cbegin(), found.cend(), [&](const PdfWord& w) {
            return w.box.top() > top && w.box.bottom() < *rule && qAbs(w.box.right() - right) < 0.3;
        });
        ASSERT_NE(word, found.cend());
        EXPECT_NEAR(word->box.height(), headHeight, 0.02 * headHeight);
    }
}

TEST_F(Quadro7ReportTest, TextFileHoldsEveryCodeHeadAndAmountWholeInItsColumn)
{
    ExpectTextFileHoldsEveryText(print());
}

// Thirty-one rows of one tie code fill the first page so that the grand total
// has no room left under them.
class Quadro7GrandTotalTest : public WindowFixture {
protected:
    void SetUp() override
    {
        db.exec(QStringLiteral(
            "insert into FONGRUPO (FONGRUPO, FONGRUPODESC) values ('05', 'UNIAO');\n"
            "insert into VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) values ('220', '001', 'MERENDA');\n"));
        QVector<JournalEntry> journal;
        for (int i = 1; i <= 31; ++i)
            journal.append({.BALCO = "191140000",
                            .CODRE = QStringLiteral("1721%1").arg(i, 4, 10, QLatin1Char('0')),
                            .FONGRUPO = "05",
                            .VINGRUPO = "220",
                            .VINCODIGO = "001",
                            .DEBIT = double(i)});
        db.addJournal(journal);
    }
};

TEST_F(Quadro7GrandTotalTest, AGrandTotalStartingAPagePrintsUnderTheColumnHeads)
{
    TFrmQuadro7 window;
    const ReportDocument document = print(window);
    ASSERT_EQ(document.pageCount(), 2);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("Report.pdf"));
    PdfExporter().write(document, pdf);
    const QList<QList<PdfWord>> pages = PdfWords(pdf);
    ASSERT_EQ(pages.size(), 2);
    const QList<PdfWord>& second = pages[1];
    ASSERT_TRUE(PdfWordsReading(second, QString::fromUtf8("APLICAÇÃO")).isEmpty());  // no row: the total starts it
    const QList<PdfWord> total = PdfWordsReading(second, QStringLiteral("TOTAL:"));
    ASSERT_EQ(total.size(), 1);
    for (const char* head : {"VINCULAÇÃO", "DISPONIBILIDADES", "Fonte", "Recurso", "Arrecadação", "Anteriores", "Total",
                             "Empenhada", "Liquidar", "Disponibilidade"}) {
        SCOPED_TRACE(head);
        const QList<PdfWord> found = PdfWordsReading(second, QString::fromUtf8(head));
        ASSERT_EQ(found.size(), 1);
        EXPECT_GT(found.first().box.top(), 6.35 + 29.63);  // under the page header
        EXPECT_LT(found.first().box.bottom(), total.first().box.top());
    }
    // The groups ended on the first page: their headers do not come back.
    EXPECT_TRUE(PdfWordsReading(second, QStringLiteral("UNIAO")).isEmpty());
    EXPECT_TRUE(PdfWordsReading(second, QStringLiteral("MERENDA")).isEmpty());
    EXPECT_TRUE(PdfText(pdf)
                    .split(QLatin1Char('\f'))
                    .value(1)
                    .contains(PdfLine({"TOTAL:", "496,00", "0,00", "496,00", "0,00", "496,00", "0,00", "496,00", "0,00",
                                       "496,00", "0,00"})));
}

}  // namespace
