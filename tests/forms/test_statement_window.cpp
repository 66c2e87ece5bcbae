// The statement window on a real database: its controls, the quarter
// choice, and every path of "&Imprimir" (the period checks, the journal
// check, the wait window, errors, the unit, printing twice).

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "ProgramFolder.h"
#include "ReportPages.h"
#include "StatementWindows.h"
#include "UAguardeVista.h"
#include "UClasseEnsinoQuadro1.h"
#include "UClasseEnsinoQuadro2.h"
#include "UQuadro1.h"
#include "UQuadro2.h"
#include "WindowFixture.h"
#include "fixtures/FixtureDatabase.h"
#include "widgets/DateEdit.h"
#include "widgets/DesktopServices.h"
#include "widgets/RadioGroup.h"

namespace {

// The refusal for a missing or impossible date; the messages for impossible dates start with this
// text and add a line naming the typed date.
const QString kIntervalo = QString::fromUtf8("É Necessário Informar um intervalo Válido!");
// The lines are joined with carriage returns, and the comparisons below are exact, so the
// separators must match as well.
const QString kDiario = QString::fromUtf8(
    "A data final informada para calculo do relatório é maior que a ultima data encontrada nos \r"
    "lançamentos do Diário AUDESP, esse quadro só poderá ser gerado no período informado após \r"
    "efetuar os lançamentos de rotina para o mesmo período!");
// Names the fiscal year 2014 and its first and last days, the year the fixture database holds (the
// Quadro 2 window reads "2014" as AnoExercicio).
const QString kForaDoExercicio = QString::fromUtf8(
    "A data final informada para calculo do relatório está fora do exercício 2014 da base de dados, \r"
    "informe uma data entre 01/01/2014 e 31/12/2014!");

using StatementWindowTest = WindowFixture;

// Each statement window made from its statement id is checked for its object name, caption, title,
// datasets, sizing, help topic and empty controls.
TEST_F(StatementWindowTest, EveryWindowHasItsCaptionTitleDatasetsAndStartsEmpty)
{
    // sizeable means the window has a maximize button; helpTopic is the fragment of the URL its
    // help button opens.
    struct Case {
        Statement statement;
        const char* name;
        const char* caption;
        const char* title;
        QStringList dataSets;
        bool sizeable;
        const char* helpTopic;
    };
    // Titles of two or three lines hold "\n", so Label1 must show them exactly and still fit the
    // fixed panel checked further down.
    const Case cases[] = {
        {Statement::Q1,
         "FrmQuadro1",
         "QUADRO 1",
         "Receitas de Impostos\nBase de Cálculo para Aplicação no Ensino",
         {"cdsQ1"},
         false,
         "IDH_Topic2130.htm"},
        {Statement::Q2,
         "FrmQuadro2",
         "QUADRO 2",
         "Relatório das Receitas Vinculadas de Educação",
         {"cdsQ2"},
         false,
         "IDH_Topic10.htm"},
        {Statement::Q3,
         "FrmQuadro3",
         "QUADRO 3",
         "Despesas com Educação\nDespesas Orçamentárias com Recursos Próprios, Vinculados, FUNDEF e FUNDEB\n"
         "do Exercício e de Exercícios Anteriores",
         {"cdsQ3"},
         false,
         "IDH_Topic20.htm"},
        {Statement::Q4,
         "FrmQuadro4",
         "QUADRO 4",
         "Movimentação Financeira da Educação",
         {"cdsQ4"},
         false,
         "IDH_Topic30.htm"},
        {Statement::Q5,
         "FrmQuadro5",
         "QUADRO 5",
         "Aplicações com Recursos do FUNDEB",
         {"cdsQ5A", "cdsQ5B", "cdsQ5C"},
         true,
         "IDH_Topic40.htm"},
        {Statement::Q51,
         "FrmQuadro51",
         "QUADRO 5.1",
         "Aplicações com Recursos do FUNDEF\nSaldo de Exercícios Anteriores",
         {"cdsQ51A", "cdsQ51B", "cdsQ51C"},
         true,
         "IDH_Topic50.htm"},
        {Statement::Q6,
         "FrmQuadro6",
         "QUADRO 6",
         "Aplicação dos Recursos Próprios em Ensino",
         {"cdsQ6A", "cdsQ6B", "cdsQ6C"},
         true,
         "IDH_Topic60.htm"},
        {Statement::Q7,
         "FrmQuadro7",
         "QUADRO 7",
         "Aplicações com Recursos Vinculados,\nExceto FUNDEB e FUNDEF",
         {"cdsQ7"},
         true,
         "IDH_Topic70.htm"},
        {Statement::Q9,
         "FrmQuadro9",
         "QUADRO 9",
         "Quadro Resumo da Aplicação em Educação\nReceitas e Aplicações Mínimas",
         {"cdsQ9A1", "cdsQ9A2", "cdsQ9B"},
         true,
         "IDH_Topic80.htm"},
    };
    // The hidden help button opens the window's own topic of the help file.
    QFile helpFile(ProgramFolder() + QStringLiteral("KORV_HELP_ENSINO.chm"));
    // The help file has to exist in the program folder; an empty one is enough because only the
    // URL handed to the opener is checked.
    ASSERT_TRUE(helpFile.open(QIODevice::WriteOnly));
    helpFile.close();
    // The replacement opener records every URL and reports success, so no real viewer starts.
    std::vector<QUrl> opened;
    // The previous opener is kept so that it can be put back once all windows have been checked.
    const DesktopOpener previousOpener = SetDesktopOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The unique_ptr owns the window, so each case's window is destroyed before the next one
        // is made.
        std::unique_ptr<StatementWindow> window = CreateStatementWindow(c.statement);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->objectName(), QString::fromUtf8(c.name));
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(window->Label1->text(), QString::fromUtf8(c.title));
        // The run's dataset names, in the same order as the table row lists them.
        EXPECT_EQ(window->spec().run->dataSets, c.dataSets);
        // The computation defines the fields, except those of cdsQ7, which
        // carries its stored calculated fields from the start.
        for (const QString& name : c.dataSets)
            EXPECT_EQ(window->dataSet(name).fieldCount(), name == "cdsQ7" ? 18 : 0) << name.toStdString();
        // Only the sizeable windows have a maximize button.
        EXPECT_EQ(bool(window->windowFlags() & Qt::WindowMaximizeButtonHint), c.sizeable);
        // Fails only when a window that is not sizeable shows a close button; a sizeable window
        // may have one or not.
        EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint && !c.sizeable);

        // A new window starts with no quarter picked, both dates showing the empty mask, and the
        // unit R$1 (item 0).
        EXPECT_EQ(window->cbMesRef->currentIndex(), -1);
        EXPECT_EQ(window->evDataIni->text(), "00/00/0000");
        EXPECT_EQ(window->evDataFim->text(), "00/00/0000");
        EXPECT_EQ(window->grUnid->itemIndex(), 0);
        // isVisibleTo checks against the window itself, so the help button stays hidden even once
        // the window is shown; it can still be clicked through spHelpClick.
        EXPECT_FALSE(window->spHelp->isVisibleTo(window.get()));
        // As the default button, Imprimir is what Enter presses.
        EXPECT_TRUE(window->BtnImprimir->isDefault());
        window->spHelpClick();
        ASSERT_FALSE(opened.empty());
        // For example, Q1 must open the fragment "IDH_Topic2130.htm" of the help file.
        EXPECT_EQ(opened.back().fragment(), QString::fromUtf8(c.helpTopic));

        // Every title line shows in the 49-pixel panel.
        window->show();
        // The title panel is fixed at 49 pixels, so the three-line title of statement 3 has to fit
        // in it.
        EXPECT_EQ(window->Panel7->height(), 49);
        EXPECT_LE(window->Label1->sizeHint().height(), window->Label1->height());
        // After growing the window by 100 by 200 pixels and letting the layout run, the button
        // panel stays at the bottom with its hinted height, so the extra height goes to the other
        // panels.
        if (c.sizeable) {
            window->resize(window->width() + 100, window->height() + 200);
            QApplication::processEvents();
            const QRect buttons = window->Panel3->geometry();
            EXPECT_EQ(buttons.bottom(), window->rect().bottom());
            EXPECT_EQ(buttons.height(), window->Panel3->sizeHint().height());
        }
    }
    // Puts the earlier opener back so that later tests do not record URLs into this test's vector.
    SetDesktopOpener(previousOpener);
}

// Every row of the statement table has its window, under one key: the
// window runs that row, owns its datasets and prints its report's frame.
TEST_F(StatementWindowTest, EveryStatementOfTheTableHasItsWindowAndFrame)
{
    // Walks the statement table itself, so a row added later without a window fails here.
    for (const StatementRun& run : StatementRuns()) {
        SCOPED_TRACE(run.number.toStdString());
        const std::unique_ptr<StatementWindow> window = CreateStatementWindow(run.id);
        ASSERT_TRUE(window);
        // Compares pointers: the window's spec refers to this very row of the table, not to a
        // copy.
        EXPECT_EQ(window->spec().run, &run);
        // runDataSets must hand over the window's own datasets, in the order of the run's names.
        const QVector<DataSet*> tables = window->runDataSets();
        ASSERT_EQ(tables.size(), run.dataSets.size());
        for (int i = 0; i < tables.size(); ++i)
            EXPECT_EQ(tables[i], &window->dataSet(run.dataSets[i]));
        // Every statement has a frame, and that frame has an annex text.
        EXPECT_FALSE(StatementFrameOf(run.id).annex.isEmpty());
    }
    // The dot of "5.1" is dropped from the window name.
    EXPECT_EQ(StatementWindowName(QStringLiteral("5.1")), "FrmQuadro51");
}

// The Quadro 1 window stands for every statement window's common controls.
TEST_F(StatementWindowTest, ControlsTextsAndTabOrder)
{
    TFrmQuadro1 window;
    QStringList items;
    for (int i = 0; i < window.cbMesRef->count(); ++i)
        items << window.cbMesRef->itemText(i);
    // The comparison is exact, so the third item's double space must stay as it is.
    EXPECT_EQ(items, QStringList({QString::fromUtf8("1 - Janeiro - Fevereiro - Março"), "2 - Abril - Maio - Junho",
                                  "3 - Julho -  Agosto - Setembro", "4 - Outubro - Novembro - Dezembro"}));
    EXPECT_EQ(window.Panel2->text(), QString::fromUtf8("Trimestre de Referência"));
    EXPECT_EQ(window.Panel4->text(), QString::fromUtf8("Por Período"));
    EXPECT_EQ(window.Label2->text(), QString::fromUtf8("até"));
    EXPECT_EQ(window.grUnid->button(0)->text(), "R$1");
    EXPECT_EQ(window.grUnid->button(1)->text(), "R$1000");
    EXPECT_EQ(window.BtnImprimir->text(), "&Imprimir");
    EXPECT_EQ(window.btncancel->text(), "Sair");

    // The window has to be active, or focus and Tab keys do not move between its widgets.
    showActive(window);
    // The unit group takes one tab stop, at its first button, and Sair comes before Imprimir.
    const QList<QWidget*> order = {window.cbMesRef,          window.evDataIni, window.evDataFim,
                                   window.grUnid->button(0), window.btncancel, window.BtnImprimir};
    // Each Tab is sent to whichever widget has the focus now, so stop i must be reached from stop
    // i-1.
    window.cbMesRef->setFocus();
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(order[i]->hasFocus()) << "tab stop " << i;
    }
}

// Showing the Quadro 2 window reads the fiscal year and the statement 2 option, and puts the
// spreadsheet version into the footer.
TEST_F(StatementWindowTest, ShowingReadsTheYearTheStatement2OptionAndAddsTheVersionToTheFooter)
{
    // Cleared first, so only showing the window can set it to "O".
    ParamQuadro2.clear();
    // Two windows in turn: each is new, so the footer still holds the version suffix once and not
    // twice.
    for (int time = 0; time < 2; ++time) {
        TFrmQuadro2 window;
        window.show();
        EXPECT_EQ(UQuadro2::AnoExercicio, "2014");
        EXPECT_EQ(ParamQuadro2, "O");
        // Each window is new, so the suffix is there once.
        EXPECT_EQ(PageTexts(window.layOutReport(), 0)
                      .count(QString::fromUtf8("Receitas Vinculadas de Educação  -  (Layout de acordo com Quadro 2 - "
                                               "AUDESP) - Planilha - Versão 2011-2)")),
                  1);
    }
}

// Prints with changing periods and units must reach the report each time, while the report's own
// items keep the captions they were built with.
TEST_F(StatementWindowTest, EachPrintHandsItsPeriodUnitAndVersionToTheReportWhichStaysAsBuilt)
{
    // A June entry, so the journal check accepts the second quarter's end of 30 June.
    db.addJournal({{.BALCO = "291110000", .DATAE = "15.06.2014", .CODRE = "11120200", .CREDI = 1500}});
    TFrmQuadro1 window;
    // The period, unit and version items' captions at construction; after each print they must
    // still read the same.
    const TextItem* const items[] = {window.report().ppPeriodo, window.report().ppUnidade,
                                     window.report().ppLabelVersao};
    QStringList built;
    for (const TextItem* item : items)
        built << item->caption;
    window.show();
    // The footer expected on the page: the frame's layout caption followed by the spreadsheet
    // version.
    const QString footer = StatementFrameOf(Statement::Q1).layoutCaption + VersaoPlanilha;
    const struct {
        int unit;
        QDate inicio, fim;
        const char* periodo;
        const char* unidade;
    } prints[] = {
        {1, QDate(2014, 1, 1), QDate(2014, 3, 31), "Período: 01/01/2014  até  31/03/2014", "R$ 1000"},
        {0, QDate(2014, 4, 1), QDate(2014, 6, 30), "Período: 01/04/2014  até  30/06/2014", "R$ 1"},
        {1, QDate(2014, 1, 1), QDate(2014, 3, 31), "Período: 01/01/2014  até  31/03/2014", "R$ 1000"},
    };
    for (const auto& p : prints) {
        SCOPED_TRACE(p.periodo);
        setPeriod(window, p.inicio, p.fim);
        window.grUnid->setItemIndex(p.unit);
        window.BtnImprimir->click();
        // previews collects each report the window sends to preview.
        ASSERT_FALSE(previews.empty());
        const QStringList texts = PageTexts(previews.back(), 0);
        EXPECT_EQ(texts.count(QString::fromUtf8(p.periodo)), 1) << texts.join('|').toStdString();
        EXPECT_EQ(texts.count(QString::fromUtf8(p.unidade)), 1);
        EXPECT_EQ(texts.count(footer), 1);
        QStringList now;
        for (const TextItem* item : items)
            now << item->caption;
        EXPECT_EQ(now, built);
    }
    // Three prints, three previews, and no message at all.
    EXPECT_EQ(previews.size(), 3u);
    EXPECT_TRUE(messages.shown.empty());
}

// The quarter choice fills both dates inside the fiscal year held in AnoExercicio.
TEST_F(StatementWindowTest, QuarterFillsTheDatesOfTheFiscalYear)
{
    TFrmQuadro1 window;
    window.show();
    // Item 3 is the fourth quarter: 01/10/2014 to 31/12/2014.
    pickQuarter(window, 3);
    EXPECT_EQ(window.evDataIni->text(), "01/10/2014");
    EXPECT_EQ(window.evDataFim->text(), "31/12/2014");
    pickQuarter(window, 0);
    EXPECT_EQ(window.evDataFim->text(), "31/03/2014");
    // A date changed by hand; the same quarter picked again fills it anew.
    window.evDataFim->setDate(QDate(2014, 2, 10));
    // Picking the same item again must still refill the date that was changed by hand.
    pickQuarter(window, 0);
    EXPECT_EQ(window.evDataFim->text(), "31/03/2014");
    EXPECT_TRUE(messages.shown.empty());

    // A fiscal year that is not a number: the conversion error, dates kept.
    UQuadro1::AnoExercicio = QStringLiteral("2O14");
    pickQuarter(window, 2);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    // The dates left by the first quarter picked earlier stay as they were.
    EXPECT_EQ(window.evDataIni->text(), "01/01/2014");
    EXPECT_EQ(window.evDataFim->text(), "31/03/2014");
}

// With neither date set, or with only the end date set, the print is refused before any
// computation.
TEST_F(StatementWindowTest, MissingDatesAreRefusedWithTheFocusOnTheStartDate)
{
    for (const bool withEnd : {false, true}) {
        TFrmQuadro2 window;
        showActive(window);
        // On the second pass only the end date is set, so the start date alone is missing.
        if (withEnd)
            window.evDataFim->setDate(QDate(2014, 3, 31));
        window.BtnImprimir->click();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, kIntervalo);
        // The message box caption is the application's name.
        EXPECT_EQ(messages.shown[0].caption, QCoreApplication::applicationName());
        EXPECT_TRUE(focusIn(window, window.evDataIni));
        // No fields means the computation never ran.
        EXPECT_EQ(window.dataSet("cdsQ2").fieldCount(), 0);  // nothing computed
        EXPECT_TRUE(previews.empty());
        // Cleared so the next pass again counts exactly one message.
        messages.shown.clear();
    }
}

// A date typed but impossible is named after the system's message, with
// what was typed, and takes the focus; a missing date still sends it to the
// start date (above).
TEST_F(StatementWindowTest, AnImpossibleDateIsNamedWithWhatWasTypedAndTakesTheFocus)
{
    // A March entry, so a first-quarter end would pass the journal check; each refusal below then
    // comes from the date check alone.
    db.addJournal({{.BALCO = "191140000", .DATAE = "15.03.2014", .CODRE = "11120200", .DEBIT = 10}});
    // The message names the typed date on its own line after the common refusal, with %1 replaced
    // by what was typed.
    const QString inicial = kIntervalo + QString::fromUtf8("\rA data inicial (%1) não é uma data válida.");
    const QString final = kIntervalo + QString::fromUtf8("\rA data final (%1) não é uma data válida.");
    struct Case {
        const char* inicio;  // as typed; empty: not touched
        const char* fim;
        QString message;
        bool focusOnEnd;
    };
    // "01/07" is typed in part, and the unfilled year shows as zeros from the mask: "01/07/0000";
    // when both dates are impossible the start date is named; an impossible end comes before a
    // missing start.
    const Case cases[] = {
        {"31/02/2014", "31/03/2014", inicial.arg("31/02/2014"), false},
        {"01/01/2014", "31/02/2014", final.arg("31/02/2014"), true},
        {"01/01/2014", "31/13/2014", final.arg("31/13/2014"), true},
        {"01/07", "31/03/2014", inicial.arg("01/07/0000"), false},       // typed in part
        {"30/02/2014", "31/04/2014", inicial.arg("30/02/2014"), false},  // the start first
        {"", "31/02/2014", final.arg("31/02/2014"), true},               // the impossible one before the missing one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.inicio) + " - " + c.fim);
        TFrmQuadro2 window;
        showActive(window);
        // An empty string types nothing, so that date stays untouched.
        QTest::keyClicks(window.evDataIni->lineEdit(), QString::fromLatin1(c.inicio));
        QTest::keyClicks(window.evDataFim->lineEdit(), QString::fromLatin1(c.fim));
        // The focus leaves both date edits before the click, as a user's would.
        window.grUnid->setFocus();
        window.BtnImprimir->click();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, c.message);
        EXPECT_TRUE(focusIn(window, c.focusOnEnd ? window.evDataFim : window.evDataIni));
        EXPECT_EQ(window.dataSet("cdsQ2").fieldCount(), 0);  // nothing computed
        EXPECT_TRUE(previews.empty());
        messages.shown.clear();
    }
}

// The period end must lie in the database's fiscal year, and its month must not come after the
// month of the journal's last entry; days and years are not compared.
TEST_F(StatementWindowTest, PeriodEndInTheFiscalYearAndJournalCheckComparingMonthsOnly)
{
    struct Case {
        const char* lastEntry;  // nullptr: empty journal
        QDate end;
        QString refusal;  // empty: accepted
    };
    // For example, a last entry on 15.03.2014 and an end of 31.03.2014 give month 3 against month
    // 3, which is accepted; an end of 30.04.2014 gives month 4, which is later and refused; an
    // entry from December 2013 gives month 12, so an end in March 2014 passes.
    const Case cases[] = {
        {nullptr, QDate(2014, 3, 31), kDiario},
        {"15.03.2014", QDate(2014, 3, 31), {}},       // same month, days not compared
        {"15.03.2014", QDate(2014, 4, 30), kDiario},  // a later month
        {"20.12.2013", QDate(2014, 3, 31), {}},       // years not compared
        // The end lies in the database's fiscal year, whatever the journal holds.
        {"15.03.2014", QDate(2013, 1, 31), kForaDoExercicio},
        {"15.12.2014", QDate(2013, 12, 31), kForaDoExercicio},
        {"15.12.2014", QDate(2015, 3, 31), kForaDoExercicio},
        {"15.12.2014", QDate(9999, 12, 31), kForaDoExercicio},
        {"15.12.2014", QDate(2014, 12, 31), {}},
    };
    // Statements other than 1 check the period before the wait window shows.
    bool waitShownDuringMessage = false;
    // Records whether the wait window exists at the moment each message is shown.
    messages.onShow = [&](const MessageRequest&) { waitShownDuringMessage = frmAguardeVista != nullptr; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastEntry ? c.lastEntry : "(empty)");
        // Each case starts from an empty journal, so the entry added below is the last one.
        db.exec(QStringLiteral("delete from CONDIA_TCE;"));
        if (c.lastEntry)
            db.addJournal(
                {{.BALCO = "191140000", .DATAE = QString::fromLatin1(c.lastEntry), .CODRE = "11120200", .DEBIT = 10}});
        TFrmQuadro2 window;
        showActive(window);
        setPeriod(window, QDate(2014, 1, 1), c.end);
        // Messages or previews left from setting the period or from earlier cases must not count.
        messages.shown.clear();
        previews.clear();
        window.BtnImprimir->click();
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_EQ(previews.size(), 1u);
        } else {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, c.refusal);
            // For statement 2 the refusal comes before the wait window is made.
            EXPECT_FALSE(waitShownDuringMessage);
            EXPECT_TRUE(focusIn(window, window.evDataFim));
            EXPECT_TRUE(previews.empty());
            EXPECT_EQ(window.dataSet("cdsQ2").fieldCount(), 0);
        }
    }
}

// For statement 1, the fiscal-year refusal comes before the wait window, the journal refusal comes
// while the wait window shows, and neither one touches the revenue table.
TEST_F(StatementWindowTest, Statement1RefusalShowsOverTheWaitWindowAndLeavesTheRevenueTableAlone)
{
    // A revenue row whose number is NULL; revenueNumbers shows it as "code=" with nothing after
    // the sign.
    db.exec(QStringLiteral("insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1112.02.00.00', 'IPTU', NULL);"));
    db.addJournal({{.BALCO = "191140000", .DATAE = "15.03.2014", .CODRE = "11120200", .DEBIT = 10}});
    bool waitShownDuringMessage = false;
    messages.onShow = [&](const MessageRequest&) {
        waitShownDuringMessage = frmAguardeVista && frmAguardeVista->isVisible();
    };
    TFrmQuadro1 window;
    showActive(window);
    // An end outside the fiscal year is refused before the wait window.
    setPeriod(window, QDate(2014, 1, 1), QDate(2015, 3, 31));
    window.BtnImprimir->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kForaDoExercicio);
    EXPECT_FALSE(waitShownDuringMessage);
    EXPECT_TRUE(focusIn(window, window.evDataFim));
    EXPECT_EQ(db.revenueNumbers(), QStringList({"1112.02.00.00="}));
    messages.shown.clear();

    // A June end after a March entry: the journal refusal.
    setPeriod(window, QDate(2014, 4, 1), QDate(2014, 6, 30));
    window.BtnImprimir->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kDiario);
    EXPECT_TRUE(waitShownDuringMessage);
    // Once the message has been shown, the wait window is gone as well.
    EXPECT_EQ(frmAguardeVista, nullptr);
    EXPECT_TRUE(focusIn(window, window.evDataFim));
    EXPECT_EQ(db.revenueNumbers(), QStringList({"1112.02.00.00="}));  // not updated
    EXPECT_TRUE(previews.empty());

    // Accepted: the table is updated before the computation, which finds the code.
    messages.shown.clear();
    setPeriod(window, QDate(2014, 1, 1), QDate(2014, 3, 31));
    window.BtnImprimir->click();
    EXPECT_TRUE(messages.shown.empty());
    // On acceptance the number is the code without its dots: "1112.02.00.00" becomes "1112020000".
    EXPECT_EQ(db.revenueNumbers(), QStringList({"1112.02.00.00=1112020000"}));
    // The computation finds the journal's revenue code, so the update of the table came first.
    EXPECT_TRUE(window.dataSet("cdsQ1").locate("RECEITA", {QStringLiteral("11120200")}));
    ASSERT_EQ(previews.size(), 1u);
    // Statement 1's preview opens maximized.
    EXPECT_TRUE(previewMaximized[0]);
}

// Runs against the server named in KORV_TEST_SERVER, where a second connection can hold a row.
class StatementWindowServerTest : public WindowFixture {
protected:
    StatementWindowServerTest() : WindowFixture(qEnvironmentVariable("KORV_TEST_SERVER")) {}
};

TEST_F(StatementWindowServerTest, ARevenueRowAnotherUserHoldsEndsTheWaitWithAMessageAndChangesNothing)
{
    // Without a server there is nothing to connect to, so the test is skipped.
    if (qEnvironmentVariableIsEmpty("KORV_TEST_SERVER"))
        GTEST_SKIP() << "no Firebird server started for this run";
    db.exec(
        QStringLiteral("insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1112.02.00.00', 'IPTU', NULL);\n"
                       "insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1112.04.00.00', 'IRRF', NULL);"));
    db.addJournal({{.BALCO = "191140000", .DATAE = "15.03.2014", .CODRE = "11120200", .DEBIT = 10}});
    // The program's transactions wait about half a minute for a held row;
    // this test waits two seconds.
    const auto lockTimeout = [] {
        dm->qrAtualiza.close();
        dm->qrAtualiza.setSql(QStringLiteral(
            "SELECT MON$LOCK_TIMEOUT FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION"));
        dm->qrAtualiza.open();
        return dm->qrAtualiza.field(0).asInteger();
    };
    // The program's default: 30 seconds.
    EXPECT_EQ(lockTimeout(), 30);
    const QString database = dm->Conexao.param(QStringLiteral("Database"));
    // The connection is closed, given a timeout of 2 seconds and opened again, and the check that
    // follows confirms the new value took effect.
    dm->Conexao.close();
    dm->Conexao.setParam(QStringLiteral("LockTimeout"), QStringLiteral("2"));
    dm->Conexao.open();
    ASSERT_EQ(lockTimeout(), 2);

    // Another user holds one of the rows statement 1's update must change.
    SqlConnection other;
    ConfigureFixtureConnection(other, database);
    other.startTransaction();
    // Writes the same name again only to hold the row until the rollback below.
    other.execute(QStringLiteral("update RECTAB set NOMRE = 'IPTU' where CODRE = '1112.02.00.00'"));

    // Starts true, so only a message shown after the wait window has gone makes it false.
    bool waitShownDuringMessage = true;
    messages.onShow = [&](const MessageRequest&) { waitShownDuringMessage = frmAguardeVista != nullptr; };
    TFrmQuadro1 window;
    showActive(window);
    setPeriod(window, QDate(2014, 1, 1), QDate(2014, 3, 31));
    QElapsedTimer clock;
    clock.start();
    window.BtnImprimir->click();
    // Well under the 30-second default, so the 2-second timeout is what ended the wait.
    EXPECT_LT(clock.elapsed(), 20000);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              QString::fromUtf8("Outro usuário está alterando a tabela de receitas neste momento. Nenhuma alteração "
                                "foi feita, \rtente novamente em alguns instantes!"));
    EXPECT_FALSE(waitShownDuringMessage);
    EXPECT_TRUE(previews.empty());
    other.rollback();
    // The free row kept its empty number too, so the update does all of its rows or none.
    EXPECT_EQ(db.revenueNumbers(), QStringList({"1112.02.00.00=", "1112.04.00.00="}));  // the free row too

    // Once the row is free the same print goes through.
    messages.shown.clear();
    // The same period, now with the row released.
    window.BtnImprimir->click();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(previews.size(), 1u);
    EXPECT_EQ(db.revenueNumbers(), QStringList({"1112.02.00.00=1112020000", "1112.04.00.00=1112040000"}));
}

// With the revenue table dropped, statement 1's update fails with a database error.
TEST_F(StatementWindowTest, ADatabaseErrorIsShownAfterTheWaitWindowIsGoneAndNoReportRuns)
{
    db.addJournal({{.BALCO = "191140000", .DATAE = "15.03.2014", .CODRE = "11120200", .DEBIT = 10}});
    db.exec(QStringLiteral("drop table RECTAB;"));
    // Starts true, so only a message shown after the wait window has gone makes it false.
    bool waitShownDuringMessage = true;
    messages.onShow = [&](const MessageRequest&) { waitShownDuringMessage = frmAguardeVista != nullptr; };
    TFrmQuadro1 window;
    window.show();
    setPeriod(window, QDate(2014, 1, 1), QDate(2014, 3, 31));
    window.BtnImprimir->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    // The error text names the missing table.
    EXPECT_TRUE(messages.shown[0].text.contains("RECTAB")) << messages.shown[0].text.toStdString();
    EXPECT_FALSE(waitShownDuringMessage);
    EXPECT_TRUE(previews.empty());
}

// The unit scales the amounts: 1500 at R$1000 shows as 1.5; the April credit of 700 lies after 31
// March and is not summed.
TEST_F(StatementWindowTest, TheUnitReachesTheComputationAndTheLabelAndTwoPrintsShowTheRowsOnce)
{
    db.exec(QStringLiteral("insert into RECTAB (CODRE, NOMRE, CODRENUMERO) values ('1112.02.00.00', 'IPTU', NULL);"));
    // The April entry lies after the quarter's end, which bounds the sums.
    db.addJournal({{.BALCO = "291110000", .DATAE = "15.03.2014", .CODRE = "11120200", .CREDI = 1500},
                   {.BALCO = "291110000", .DATAE = "15.04.2014", .CODRE = "11120200", .CREDI = 700}});
    TFrmQuadro1 window;
    window.show();
    pickQuarter(window, 0);
    // Item 1 is the R$1000 unit.
    window.grUnid->setItemIndex(1);
    window.BtnImprimir->click();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_TRUE(PageTexts(previews.back(), 0).contains("R$ 1000"));
    EXPECT_TRUE(PageTexts(previews.back(), 0).contains(QString::fromUtf8("Período: 01/01/2014  até  31/03/2014")));
    DataSet& cdsQ1 = window.dataSet("cdsQ1");
    // TableRows joins each row's fields with " | ", as in the row expected below.
    const QStringList first = TableRows(cdsQ1);
    EXPECT_TRUE(first.join('\n').contains("11120200 - IPTU | 1.5 | 1.5 | 0")) << first.join('\n').toStdString();

    // The second print uses the R$1 unit, so the same credit shows as 1500.
    window.grUnid->setItemIndex(0);
    window.BtnImprimir->click();
    EXPECT_TRUE(PageTexts(previews.back(), 0).contains("R$ 1"));
    const QStringList second = TableRows(cdsQ1);
    // The second print replaces the rows instead of adding to them.
    EXPECT_EQ(second.size(), first.size());
    EXPECT_TRUE(second.join('\n').contains("11120200 - IPTU | 1500 | 1500 | 0"));
    EXPECT_EQ(previews.size(), 2u);
    EXPECT_TRUE(messages.shown.empty());
}

// A March entry lets the first quarter through the journal check.
TEST_F(StatementWindowTest, Statement9sWindowMadeByItsStatementPrintsAQuarterOnOnePageWithoutAMessage)
{
    db.addJournal({{.BALCO = "191140000", .DATAE = "15.03.2014", .CODRE = "11120200", .DEBIT = 10}});
    std::unique_ptr<StatementWindow> window = CreateStatementWindow(Statement::Q9);
    window->show();
    pickQuarter(*window, 0);
    window->BtnImprimir->click();
    ASSERT_EQ(previews.size(), 1u);
    // The whole first-quarter report of statement 9 fits on one page.
    EXPECT_EQ(previews[0].pageCount(), 1);
    EXPECT_TRUE(messages.shown.empty());
}

// Sair and Escape both hide the window with the Rejected result.
TEST_F(StatementWindowTest, SairAndEscapeCloseTheWindowWithCancel)
{
    TFrmQuadro1 window;
    window.show();
    window.btncancel->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), int(QDialog::Rejected));
    // The global FrmQuadro1 points at this window.
    EXPECT_EQ(FrmQuadro1, &window);

    // Set to Accepted first, so a Rejected result afterwards can only come from the Escape key.
    window.setResult(QDialog::Accepted);
    showActive(window);
    // Escape pressed inside a date edit still closes the window.
    QTest::keyClick(window.evDataIni->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), int(QDialog::Rejected));
}

}  // namespace
