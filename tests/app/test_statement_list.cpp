// The statement list: its rows and texts, what a click opens (a fresh
// window of the row's own statement each time, the statement 8 notice,
// nothing below the rows), the link and the help button, and the main
// window's buttons that open and close it.

#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "AppFixture.h"
#include "BaseDados.h"
#include "PrincipalTremalvorine.h"
#include "StatementWindow.h"
#include "UAnexoimprime.h"
#include "UQuadro1.h"
#include "UQuadro2.h"
#include "UQuadro3.h"
#include "UQuadro4.h"
#include "UQuadro5.h"
#include "UQuadro51.h"
#include "UQuadro6.h"
#include "UQuadro7.h"
#include "UQuadro9.h"
#include "widgets/DateEdit.h"
#include "widgets/DesktopServices.h"
#include "widgets/LinkLabel.h"

namespace {

// Exercises the statement list window, TFrmImprime, on the AppFixture, calling connectDataModule
// before each test. Clicks go through clickRow, which aims at a row's centre or near the
// viewport's bottom edge and then processes events, so the click's effects are in place before any
// check. The statement windows open modally, so each test installs a ModalDriver that receives
// every dialog, records or checks it and rejects it at once, while boxes land in messages.shown.
// The last test reaches the list through the main window's buttons and its MDI area.
class StatementListTest : public AppFixture {
protected:
    void SetUp() override { connectDataModule(); }

    // Clicks a row (or, with -1, the empty area below the rows) as the user does.
    static void clickRow(TFrmImprime& list, int row)
    {
        QTreeWidget* view = list.ListView1;
        // For row -1 the point lies 20 pixels in from the left and 5 above the viewport's bottom
        // edge. With the list sized 800 by 400, that is below the tenth row.
        const QPoint point = row >= 0 ? view->visualItemRect(view->topLevelItem(row)).center()
                                      : QPoint(20, view->viewport()->height() - 5);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
        // Handles queued events, so whatever the click set off has happened before the caller
        // checks.
        QApplication::processEvents();
    }
};

TEST_F(StatementListTest, ListsTheTenStatementsUnticked)
{
    TFrmImprime list;
    // Building the window sets the global FrmImprime to point at it.
    EXPECT_EQ(FrmImprime, &list);
    EXPECT_EQ(list.windowTitle(), QString::fromUtf8("Relação de Quadros do Ensino"));
    QTreeWidget* view = list.ListView1;
    EXPECT_EQ(view->headerItem()->text(0), QString::fromUtf8("Nº"));
    EXPECT_EQ(view->headerItem()->text(1), "QUADRO");
    EXPECT_EQ(view->headerItem()->text(2), "DEMONSTRATIVO");
    // The number column must be at least 60 pixels wide and at least as wide as its numbers need.
    // Shrinking it to its contents must not make it wider.
    const int numberWidth = view->columnWidth(0);
    EXPECT_GE(numberWidth, 60);
    view->resizeColumnToContents(0);
    EXPECT_GE(numberWidth, view->columnWidth(0));  // the number is not cut
    EXPECT_EQ(view->columnWidth(1), 90);
    EXPECT_EQ(view->columnWidth(2), 520);
    // Expected texts by row. Rows 06 and 09 show that the numbering follows the list and not the
    // statement numbers 5.1 and 8.
    const char* rows[][3] = {
        {"01", "QUADRO 1", "RECEITAS DE IMPOSTOS"},
        {"02", "QUADRO 2", "RECEITAS VINCULADAS"},
        {"03", "QUADRO 3", "DESPESAS ORÇAMENTÁRIAS"},
        {"04", "QUADRO 4", "MOVIMENTAÇÃO FINANCEIRA DA EDUCAÇÃO"},
        {"05", "QUADRO 5", "APLICAÇÕES COM RECURSOS DO FUNDEB"},
        {"06", "QUADRO 5.1", "DESPESAS COM RECURSOS DO FUNDEF"},
        {"07", "QUADRO 6", "APLICAÇÕES COM RECURSOS PRÓPRIOS"},
        {"08", "QUADRO 7", "APLICAÇÕES COM RECURSOS VINCULADOS"},
        {"09", "QUADRO 8", "CÁLCULO ESTIMADO DO REPASSE DECENDIAL"},
        {"10", "QUADRO 9", "RESUMO DA APLICAÇÃO EM EDUCAÇÃO"},
    };
    ASSERT_EQ(view->topLevelItemCount(), 10);
    for (int i = 0; i < 10; ++i) {
        QTreeWidgetItem* item = view->topLevelItem(i);
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(item->text(column), QString::fromUtf8(rows[i][column])) << i;
        // Every row starts unticked and has an icon in column 0.
        EXPECT_EQ(item->checkState(0), Qt::Unchecked);
        EXPECT_FALSE(item->icon(0).isNull());
    }
    // The panel and the help button have fixed sizes.
    EXPECT_EQ(list.Panel1->height(), 48);
    EXPECT_EQ(list.spHelp->size(), QSize(41, 41));
}

TEST_F(StatementListTest, ARowOpensAFreshWindowOfItsStatementEachTime)
{
    std::vector<QString> opened;
    std::vector<bool> freshDates;
    // Records every dialog's object name. For statement 1 it also checks that the global points at
    // this window and that its start date is empty, then sets a date that a reused window would
    // carry into the next opening.
    ModalDriver modal([&](QDialog& window) {
        opened.push_back(window.objectName());
        if (auto* statement = dynamic_cast<TFrmQuadro1*>(&window)) {
            EXPECT_EQ(FrmQuadro1, statement);
            freshDates.push_back(statement->evDataIni->isEmpty());
            statement->evDataIni->setDate(QDate(2014, 1, 1));  // gone with the window
        }
        return int(QDialog::Rejected);
    });
    TFrmImprime list;
    list.resize(800, 400);
    list.show();
    // Row 0 is clicked twice. The second opening must again find an empty date, so each click
    // builds a new window.
    clickRow(list, 0);
    clickRow(list, 0);
    clickRow(list, 5);
    clickRow(list, 9);
    EXPECT_EQ(opened, std::vector<QString>({"FrmQuadro1", "FrmQuadro1", "FrmQuadro51", "FrmQuadro9"}));
    EXPECT_EQ(freshDates, std::vector<bool>({true, true}));
    EXPECT_EQ(FrmQuadro1, nullptr);  // freed when it closed
    // Each clicked row is ticked, and a row that was not clicked stays unticked.
    for (int row : {0, 5, 9})
        EXPECT_EQ(list.ListView1->topLevelItem(row)->checkState(0), Qt::Checked) << row;
    EXPECT_EQ(list.ListView1->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(messages.shown.empty());
}

// Wraps a dynamic_cast check in a plain function, so the rows table can hold one function pointer
// per statement class.
template <class Window>
bool isWindowOf(QDialog& window)
{
    return dynamic_cast<Window*>(&window) != nullptr;
}

// Each row opens the window of its own statement, under its caption, and
// ticks itself; the row of statement 8 shows the notice instead.
TEST_F(StatementListTest, EveryRowOpensItsOwnStatementsWindow)
{
    // The row for statement 8 is all null. No window is expected there, and a null ofUnit makes
    // the driver's check fail if a window does come up.
    const struct {
        const char* name;  // the window's; null for the notice
        const char* caption;
        bool (*ofUnit)(QDialog&);
    } rows[] = {
        {"FrmQuadro1", "QUADRO 1", isWindowOf<TFrmQuadro1>},
        {"FrmQuadro2", "QUADRO 2", isWindowOf<TFrmQuadro2>},
        {"FrmQuadro3", "QUADRO 3", isWindowOf<TFrmQuadro3>},
        {"FrmQuadro4", "QUADRO 4", isWindowOf<TFrmQuadro4>},
        {"FrmQuadro5", "QUADRO 5", isWindowOf<TFrmQuadro5>},
        {"FrmQuadro51", "QUADRO 5.1", isWindowOf<TFrmQuadro51>},
        {"FrmQuadro6", "QUADRO 6", isWindowOf<TFrmQuadro6>},
        {"FrmQuadro7", "QUADRO 7", isWindowOf<TFrmQuadro7>},
        {nullptr, nullptr, nullptr},
        {"FrmQuadro9", "QUADRO 9", isWindowOf<TFrmQuadro9>},
    };
    // row is shared with the driver's lambda, so the lambda knows which row's expectations to
    // apply.
    int row = 0;
    int opened = 0;
    ModalDriver modal([&](QDialog& window) {
        ++opened;
        // The window is shown before the checks, to prove it can be displayed and not only built.
        window.show();
        EXPECT_TRUE(window.isVisible()) << row;
        EXPECT_EQ(window.objectName(), QString::fromUtf8(rows[row].name)) << row;
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(rows[row].caption)) << row;
        EXPECT_TRUE(rows[row].ofUnit && rows[row].ofUnit(window)) << row;
        return int(QDialog::Rejected);
    });
    TFrmImprime list;
    list.resize(800, 400);
    list.show();
    // The table must have exactly one entry for each row of the list.
    ASSERT_EQ(list.ListView1->topLevelItemCount(), int(std::size(rows)));
    for (row = 0; row < int(std::size(rows)); ++row) {
        const int windowsBefore = opened;
        const std::size_t messagesBefore = messages.shown.size();
        clickRow(list, row);
        // A row with a name opens one window and no box, and the notice row opens no window and
        // one box. Both kinds of row tick themselves.
        const bool opens = rows[row].name != nullptr;
        EXPECT_EQ(opened - windowsBefore, opens ? 1 : 0) << row;
        EXPECT_EQ(messages.shown.size() - messagesBefore, opens ? 0u : 1u) << row;
        EXPECT_EQ(list.ListView1->topLevelItem(row)->checkState(0), Qt::Checked) << row;
    }
}

TEST_F(StatementListTest, Statement8OnlyShowsTheNoticeAndTheEmptyAreaDoesNothing)
{
    int windows = 0;
    // Counts the windows that come up, and none is expected.
    ModalDriver modal([&](QDialog&) {
        ++windows;
        return int(QDialog::Rejected);
    });
    TFrmImprime list;
    list.resize(800, 400);
    list.show();
    clickRow(list, 8);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, QString::fromUtf8("Informação"));
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messages.shown[0].text,
              QString::fromUtf8("Obs.: NÃO PROCESSAR ESSE RELATÓRIO.\r\n\r\nA Estrutura e Instruções do TCE-SP para "
                                "Preenchimento deste Quadro Estão Erradas!\r\n\r\nReporte-se aos Demonstrativos do "
                                "Ensino do KORV"));
    // The notice row is ticked even though nothing opens.
    EXPECT_EQ(list.ListView1->topLevelItem(8)->checkState(0), Qt::Checked);

    // Clicking below the rows adds no box, opens nothing and ticks no other row.
    clickRow(list, -1);
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(windows, 0);
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(list.ListView1->topLevelItem(row)->checkState(0), row == 8 ? Qt::Checked : Qt::Unchecked);
}

TEST_F(StatementListTest, TheLinkOpensTheCourtsSpreadsheetAndHelpReportsAMissingFile)
{
    std::vector<QUrl> urls;
    // Replaces the desktop opener with one that records each URL and reports success. The previous
    // opener is kept so it can be put back at the end.
    const DesktopOpener previous = SetDesktopOpener([&](const QUrl& url) {
        urls.push_back(url);
        return true;
    });
    TFrmImprime list;
    list.show();
    EXPECT_EQ(list.RzURLLabel1->text(),
              QString::fromUtf8("Clique aqui para fazer download da Planilha disponibilizada no site da AUDESP "
                                "[Versão 2011-2]"));
    // Clicking the link label hands the download address to the opener exactly once.
    QTest::mouseClick(list.RzURLLabel1, Qt::LeftButton);
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0].host(), "www.tce.sp.gov.br");
    EXPECT_EQ(urls[0].path(), "/sites/default/files/demonstrativos_-_ensino_-_versao_2012.xls");

    // Help reports the missing file in a box captioned Arquivo de Ajuda and hands no URL to the
    // opener.
    list.spHelp->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Arquivo de Ajuda");
    EXPECT_EQ(urls.size(), 1u);
    SetDesktopOpener(previous);
}

TEST_F(StatementListTest, DemonstrativosOpensTheListMaximisedAndTheBannerButtonClosesIt)
{
    TFrmPrincipalTremalvorine window(
        {QStringLiteral("Tremalvorine"), QStringLiteral("jx"), QString(), QStringLiteral("ana")});
    window.show();
    // SpeedButton9 opens the list as the single subwindow of the MDI area, maximised and without a
    // frame.
    window.SpeedButton9->click();
    // The QPointer turns null once the first list is deleted, which is how the test checks that
    // the second click freed it.
    QPointer<TFrmImprime> first = FrmImprime;
    ASSERT_TRUE(first);
    ASSERT_EQ(window.MdiArea->subWindowList().size(), 1);
    EXPECT_TRUE(window.MdiArea->subWindowList()[0]->isMaximized());
    EXPECT_EQ(window.MdiArea->subWindowList()[0]->widget(), first.data());
    EXPECT_TRUE(window.MdiArea->subWindowList()[0]->windowFlags() & Qt::FramelessWindowHint);

    // Again: the open list is closed and freed, a fresh one takes its place.
    window.SpeedButton9->click();
    // Deletion is deferred, and sending the pending DeferredDelete events carries it out now.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_TRUE(FrmImprime);
    ASSERT_EQ(window.MdiArea->subWindowList().size(), 1);
    EXPECT_TRUE(window.MdiArea->subWindowList()[0]->isMaximized());

    // SpeedButton1 closes the list: FrmImprime goes back to null, the MDI area empties and the
    // main window stays open.
    window.SpeedButton1->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FrmImprime, nullptr);
    EXPECT_TRUE(window.MdiArea->subWindowList().isEmpty());
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
