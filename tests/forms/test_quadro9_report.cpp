// Statement 9 printed from its window on the summary journal and read back
// (and, with a control character in a name, statement 7 as well):
// section A's two columns level at the top under one title centred over the
// page body, each amount printed as the text section A stored, and section
// B's blocks below the taller column.

#include <QPushButton>
#include <QTemporaryDir>

#include "BaseDadosConfig.h"
#include "UQuadro7.h"
#include "UQuadro9.h"
#include "WindowFixture.h"
#include "fixtures/SummaryJournal.h"
#include "report/ReportExporters.h"
#include "support/PdfText.h"

namespace {

constexpr double kMargin = 6.35;

class Quadro9ReportTest : public WindowFixture {
protected:
    ReportDocument print()
    {
        TFrmQuadro9 window;
        return WindowFixture::print(window);
    }
};

// The texts of the page that read `text`, in the order they were laid out.
std::vector<PageText> textsOf(const ReportPage& page, const QString& text)
{
    std::vector<PageText> found;
    for (const PageOp& op : page.ops)
        if (const auto* item = std::get_if<PageText>(&op); item && item->text == text)
            found.push_back(*item);
    return found;
}

// The one text of the page that reads `text`.
PageText only(const ReportPage& page, const QString& text)
{
    const std::vector<PageText> found = textsOf(page, text);
    EXPECT_EQ(found.size(), 1u) << text.toStdString();
    return found.empty() ? PageText() : found.front();
}

TEST_F(Quadro9ReportTest, AControlCharacterInANamePrintsStatements7And9)
{
    AddSummaryJournal(db);
    // The name of the revenue statement 7's tied row collects.
    db.exec(QStringLiteral(
        "insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1721.35.00.00', 'TRANSF', '1721350000');\n"));
    const QString layoutFile = RetornaDiretorio(QStringLiteral("D")) + QStringLiteral("TREMALVORINEQ2.XML");
    for (const int code : {27, 0}) {
        SCOPED_TRACE(code);
        db.exec(QStringLiteral("update RECTAB set NOMRE = 'TRANS' || ASCII_CHAR(%1) || 'F';\n"
                               "update VINCODIGO set VINCODIGONOME = 'MER' || ASCII_CHAR(%1) || 'ENDA';\n")
                    .arg(code));
        QFile::remove(layoutFile);
        {
            TFrmQuadro7 window;
            WindowFixture::print(window);
        }
        print();  // statement 9
        // The layout file holds the names without the character.
        QFile file(layoutFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray xml = file.readAll();
        EXPECT_TRUE(xml.contains("MERENDA")) << xml.constData();
        EXPECT_TRUE(xml.contains("TRANSF")) << xml.constData();
    }
}

TEST_F(Quadro9ReportTest, PrintsBothColumnsLevelAndTheApplicationsBelowThem)
{
    AddSummaryJournal(db);
    const ReportDocument document = print();
    ASSERT_EQ(document.pageCount(), 1);
    const ReportPage& page = document.pages[0];

    // The title over the whole body, whole.
    const PageText titulo = only(page, QString::fromUtf8("Receitas e Aplicações Mínimas"));
    EXPECT_NEAR(titulo.rect.left(), kMargin + 18.8, 0.01);
    EXPECT_NEAR(titulo.rect.width(), 255.6, 0.01);
    EXPECT_FALSE(titulo.clip && TextWidthMm(titulo.font, titulo.text) > titulo.rect.width());
    // Both columns start level; section B below the taller one (the left
    // column has four blocks, the right three).
    const PageText impostos = only(page, QStringLiteral("RECEITAS DE IMPOSTOS"));
    const PageText fundef = only(page, QStringLiteral("FUNDEF"));
    EXPECT_NEAR(impostos.rect.top(), fundef.rect.top(), 0.01);
    EXPECT_GT(impostos.rect.top(), titulo.rect.bottom());
    const PageText ultimaEsquerda = only(page, QString::fromUtf8("Aplicação total - art.21, §2º - mínima de 95%"));
    const PageText ultimaDireita = only(page, QString::fromUtf8("deverá ser aplicado no exercício seguinte"));
    EXPECT_GT(ultimaEsquerda.rect.top(), ultimaDireita.rect.top());
    // Its first block's heading, then its line.
    const std::vector<PageText> proprios = textsOf(page, QString::fromUtf8("Recursos Próprios - Ed. Básica"));
    ASSERT_EQ(proprios.size(), 2u);
    EXPECT_GT(proprios[0].rect.top(), ultimaEsquerda.rect.bottom());

    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("Report.pdf"));
    PdfExporter().write(document, pdf);
    const QString text = PdfText(pdf);
    const std::vector<QStringList> lines = {
        {"Anexo IX"},
        {"Quadro Resumo da Aplicação Em Educação"},
        {"RECEITAS DE IMPOSTOS", "Valor", "FUNDEF", "Valor"},
        {"Impostos Próprios", "600,10", "Saldo de Exer.Anteriores", "500,00"},
        {"Total da Receita de Impostos", "1.050,45", "Total do FUNDEF", "507,50"},
        {"Aplicação mínima de 25% das Receitas de", "262,61", "Magistério - mínimo de 60%", "304,50"},
        {"Impostos, conforme atigo 212", "Total - 100% dos recursos", "507,50"},
        {"FUNDEB", "Valor", "RECURSOS VINCULADOS", "Valor"},
        {"Total do FUNDEB", "103,20", "Total de Rec.Vinculados", "100,00"},
        {"Aplicação total - art.21, §2º - mínima de 95%", "98,04"},
        {"Recursos Próprios - Ed. Básica", "Empenhado", "%", "Liquidado", "%", "Pago", "%"},
        {"Recursos Próprios - Ed. Básica", "782,16", "74,46 %", "742,19", "70,65 %", "342,20", "32,57 %"},
        {"FUNDEB", "Empenhado"},
        {"Magistério", "20,00", "19,38 %", "20,00", "19,38 %", "15,00", "14,53 %"},
        {"Outras", "25,00", "24,22 %", "35,03", "33,94 %", "55,00", "53,29 %"},
        {"Total", "45,00", "43,60 %", "55,03", "53,32 %", "70,00", "67,83 %"},
        {"FUNDEF EXERC.ANTERIORES", "Empenhado"},
        {"Magistério", "12,00", "2,36 %", "12,00", "2,36 %", "0,00", "0,00 %"},
        {"Total", "12,00", "2,36 %", "12,00", "2,36 %", "8,00", "1,58 %"},
        {"OUTRAS VINCULAÇÕES", "Empenhado"},
        {"OUTRAS VINCULAÇÕES", "35,00", "35,00 %", "10,00", "10,00 %", "4,00", "4,00 %"},
        {"Quadro Resumo da Aplicação Em Educação Receitas e Aplicações Mínimas", "-", "(Layout de acordo com Quadro 9",
         "-", "AUDESP)", "-", "Planilha"},
    };
    qsizetype from = 0;
    for (const QStringList& line : lines) {
        const qsizetype at = text.indexOf(PdfLine(line), from);
        EXPECT_GE(at, from) << line.join(QLatin1Char(' ')).toStdString() << "\n" << text.toStdString();
        if (at >= 0)
            from = at + 1;
    }
}

}  // namespace
