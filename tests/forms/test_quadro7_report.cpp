// Statement 7 printed from its window on a fixture database and read back: the
// empty source group first, the totals of each source group and tie code
// above their rows, the column heads and the headers of the groups that go on
// reprinted on the next page with their full totals, negative amounts with
// their sign, and the grand total.

#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "UQuadro7.h"
#include "WindowFixture.h"
#include "report/ReportExporters.h"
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
            {.BALCO = "292130100", .FONGRUPO = "01", .VINGRUPO = "210", .VINCODIGO = "001", .CDFUNCAO = "12",
             .CDSUBFUNCAO = "361", .CREDI = 40},
            {.BALCO = "191140000", .CODRE = "17213500", .FONGRUPO = "02", .VINGRUPO = "251", .VINCODIGO = "005",
             .DEBIT = 7},
        };
        // Forty revenue codes of one tie code, 1.00 to 40.00: 820.00 in
        // rows that run over two pages.
        for (int i = 1; i <= 40; ++i)
            journal.append({.BALCO = "191140000", .CODRE = QStringLiteral("1721%1").arg(i, 4, 10, QLatin1Char('0')),
                            .FONGRUPO = "05", .VINGRUPO = "220", .VINCODIGO = "001", .DEBIT = double(i)});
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
    const QStringList total820 = {"820,00", "0,00", "820,00", "0,00", "820,00", "0,00", "820,00", "0,00", "820,00",
                                  "0,00"};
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
    const qsizetype empty = first.indexOf(PdfLine({"220", "001", "MERENDA", "0,00", "0,00", "0,00", "0,00", "0,00",
                                                "0,00", "0,00", "0,00", "0,00", "5,00"}));
    const qsizetype tesouro =
        first.indexOf(PdfLine({"01", "TESOURO", "0,00", "0,00", "0,00", "40,00", "-40,00", "0,00", "0,00", "0,00",
                            "0,00", "0,00"}));
    const qsizetype estado = first.indexOf(PdfLine({"02", "ESTADO", "7,00"}));
    EXPECT_GE(empty, 0);
    EXPECT_GT(tesouro, empty);
    EXPECT_GT(estado, tesouro);
    EXPECT_TRUE(first.contains(PdfLine({"05", "220", "001", "-", "APLICAÇÃO", "1,00"})));
    EXPECT_FALSE(pages[1].contains(PdfLine({"02", "ESTADO"})));  // its group ended on page 1
    EXPECT_TRUE(pages[1].contains(PdfLine({"05", "220", "001", "-", "APLICAÇÃO", "40,00"})));
    EXPECT_FALSE(first.contains(QStringLiteral("TOTAL:")));
    EXPECT_TRUE(pages[1].contains(PdfLine({"TOTAL:", "827,00", "0,00", "827,00", "40,00", "787,00", "0,00", "827,00",
                                        "0,00", "827,00", "5,00"})))
        << pages[1].toStdString();
}

}  // namespace
