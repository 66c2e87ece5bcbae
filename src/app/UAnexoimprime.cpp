/*
 * Lists the education statements as ten rows of a tree widget, with a help button and a link to
 * the spreadsheet below. Each row comes from kLinhas, in the same order. A left-button release on
 * the list queues ListView1Click, which ticks the selected row and opens its statement window in a
 * modal run, or shows a notice for the row that has no statement. The global FrmImprime points at
 * the most recently built list and is cleared when that list is destroyed.
 */
#include "UAnexoimprime.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "Ajuda.h"
#include "StatementWindows.h"
#include "widgets/ErrorBoundary.h"
#include "widgets/LinkLabel.h"
#include "widgets/MessageDialogs.h"
#include "widgets/ModalWindows.h"

// Each constructor sets this pointer. The destructor clears it only if it still points at that
// object, so freeing an older list does not drop a newer one.
TFrmImprime* FrmImprime = nullptr;

namespace {

// A row's position in kLinhas equals its top-level index in the list; ListView1Click relies on
// this to map the row back to its entry.
struct Linha {
    const char* numero;
    const char* quadro;
    const char* demonstrativo;
    std::optional<Statement> statement;  // the statement it opens; none for the notice
};

// Row "09" has no statement; clicking it shows kAvisoQuadro8 instead of opening a window.
const Linha kLinhas[] = {
    {"01", "QUADRO 1", "RECEITAS DE IMPOSTOS", Statement::Q1},
    {"02", "QUADRO 2", "RECEITAS VINCULADAS", Statement::Q2},
    {"03", "QUADRO 3", "DESPESAS ORÇAMENTÁRIAS", Statement::Q3},
    {"04", "QUADRO 4", "MOVIMENTAÇÃO FINANCEIRA DA EDUCAÇÃO", Statement::Q4},
    {"05", "QUADRO 5", "APLICAÇÕES COM RECURSOS DO FUNDEB", Statement::Q5},
    {"06", "QUADRO 5.1", "DESPESAS COM RECURSOS DO FUNDEF", Statement::Q51},
    {"07", "QUADRO 6", "APLICAÇÕES COM RECURSOS PRÓPRIOS", Statement::Q6},
    {"08", "QUADRO 7", "APLICAÇÕES COM RECURSOS VINCULADOS", Statement::Q7},
    {"09", "QUADRO 8", "CÁLCULO ESTIMADO DO REPASSE DECENDIAL", std::nullopt},
    {"10", "QUADRO 9", "RESUMO DA APLICAÇÃO EM EDUCAÇÃO", Statement::Q9},
};

const QString kAvisoQuadro8 = QString::fromUtf8(
    "Obs.: NÃO PROCESSAR ESSE RELATÓRIO.\r\n\r\n"
    "A Estrutura e Instruções do TCE-SP para Preenchimento deste Quadro Estão Erradas!\r\n\r\n"
    "Reporte-se aos Demonstrativos do Ensino do KORV");

// The address that RzURLLabel1 opens.
const QString kPlanilha =
    QStringLiteral("https://www.tce.sp.gov.br/sites/default/files/demonstrativos_-_ensino_-_versao_2012.xls");

// The icon of every row: a small page of a statement.
QIcon rowIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0, 90, 90));
    painter.setBrush(QColor(250, 250, 245));
    painter.drawRect(2, 1, 11, 13);
    painter.setPen(QColor(0, 127, 127));
    // This draws four ruled lines, at y = 4, 6, 8 and 10.
    for (int y = 4; y <= 11; y += 2)
        painter.drawLine(4, y, 11, y);
    return QIcon(pixmap);
}

// The picture of the help button: a question mark in a teal disc.
QIcon helpIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 127, 127));
    painter.drawEllipse(2, 2, 28, 28);
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Tahoma"), 16, QFont::Bold));
    painter.drawText(QRect(2, 2, 28, 28), Qt::AlignCenter, QStringLiteral("?"));
    return QIcon(pixmap);
}

// The application's window of that statement, if there is one.
StatementWindow* windowOf(Statement statement)
{
    // The search covers the application's top-level widgets and returns the first statement window
    // whose run id matches.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<StatementWindow*>(widget); window && window->spec().run->id == statement)
            return window;
    return nullptr;
}

void openStatementWindow(Statement statement, QWidget* parent)
{
    std::unique_ptr<QDialog> window;
    // An open window for the same statement is reused instead of creating a second one.
    if (StatementWindow* existing = windowOf(statement))
        window.reset(existing);
    else
        window = CreateStatementWindow(statement, parent);
    ShowModal(*window);
}

}  // namespace

TFrmImprime::TFrmImprime(QWidget* parent) : QWidget(parent)
{
    FrmImprime = this;
    // The widget frees itself on close, and the destructor then clears FrmImprime.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8("Relação de Quadros do Ensino"));
    // AbreFilhoMaximizado passes the child's own flags to addSubWindow, so this flag gives the
    // child window no frame or title bar.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFont(QFont(QStringLiteral("Arial"), 8));

    ListView1 = new QTreeWidget(this);
    ListView1->setRootIsDecorated(false);
    ListView1->setColumnCount(3);
    ListView1->setHeaderLabels({QString::fromUtf8("Nº"), QStringLiteral("QUADRO"), QStringLiteral("DEMONSTRATIVO")});
    ListView1->setColumnWidth(0, 60);
    ListView1->setColumnWidth(1, 90);
    ListView1->setColumnWidth(2, 520);
    // With single selection, selected.first() in ListView1Click is the row that was clicked.
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->viewport()->setCursor(Qt::PointingHandCursor);
    ListView1->setFont(QFont(QStringLiteral("Bookman Old Style"), 9));
    QPalette white = ListView1->palette();
    white.setColor(QPalette::Base, Qt::white);
    // The selection stays visible when the list loses the focus.
    white.setColor(QPalette::Inactive, QPalette::Highlight, white.color(QPalette::Active, QPalette::Highlight));
    white.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   white.color(QPalette::Active, QPalette::HighlightedText));
    ListView1->setPalette(white);
    const QIcon icon = rowIcon();
    for (const Linha& linha : kLinhas) {
        auto* item = new QTreeWidgetItem(ListView1, {QString::fromUtf8(linha.numero), QString::fromUtf8(linha.quadro),
                                                     QString::fromUtf8(linha.demonstrativo)});
        item->setIcon(0, icon);
        item->setCheckState(0, Qt::Unchecked);
        // Without ItemIsUserCheckable, the user cannot toggle the box; it stays ticked as a mark
        // of rows already opened.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);  // ticked by the click only
    }
    // The check box and the icon share the first column with the number;
    // where the style draws them wider, the column grows so the number shows.
    ListView1->resizeColumnToContents(0);
    // Worked example: if the contents need 48 pixels the column stays at 60; if they need 74 it
    // becomes 74.
    ListView1->setColumnWidth(0, std::max(60, ListView1->columnWidth(0)));
    // Mouse events reach the viewport, not the tree widget, so the filter is installed on the
    // viewport.
    ListView1->viewport()->installEventFilter(this);

    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(48);
    auto* bottom = new QHBoxLayout(Panel1);
    bottom->setContentsMargins(4, 3, 4, 3);
    spHelp = new QToolButton(Panel1);
    spHelp->setFixedSize(41, 41);
    spHelp->setIcon(helpIcon());
    spHelp->setIconSize(QSize(32, 32));
    spHelp->setAutoRaise(true);
    spHelp->setCursor(Qt::PointingHandCursor);
    connect(spHelp, &QToolButton::clicked, this, [this] { RunGuarded([this] { spHelpClick(); }); });
    RzURLLabel1 = new LinkLabel(
        QString::fromUtf8(
            "Clique aqui para fazer download da Planilha disponibilizada no site da AUDESP [Versão 2011-2]"),
        QUrl(kPlanilha), Panel1);
    RzURLLabel1->setFont(QFont(QStringLiteral("Tahoma"), 9));
    bottom->addWidget(spHelp);
    bottom->addWidget(RzURLLabel1);
    bottom->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ListView1, 1);
    layout->addWidget(Panel1);
}

TFrmImprime::~TFrmImprime()
{
    if (FrmImprime == this)
        FrmImprime = nullptr;
}

bool TFrmImprime::eventFilter(QObject* watched, QEvent* event)
{
    // The cast is null for any event that is not a mouse event; such events pass straight through.
    const auto* mouse = dynamic_cast<const QMouseEvent*>(event);
    if (watched == ListView1->viewport() && mouse) {
        if (event->type() == QEvent::MouseButtonPress && !ListView1->itemAt(mouse->position().toPoint())) {
            // A click below the rows leaves no row selected.
            ListView1->clearSelection();
            ListView1->setCurrentItem(nullptr);
            // Consuming the press keeps the tree from handling it as well.
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            // Queued, the click runs after the tree has finished with this release, so any modal
            // run it starts does not begin inside the tree's mouse handling.
            QMetaObject::invokeMethod(
                this, [this] { RunGuarded([this] { ListView1Click(); }); }, Qt::QueuedConnection);
        }
    }
    // The release still reaches the tree after the click is queued.
    return QWidget::eventFilter(watched, event);
}

void TFrmImprime::ListView1Click()
{
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    // A release after a press below the rows finds nothing selected, because the press cleared the
    // selection, so nothing happens.
    if (selected.isEmpty())
        return;
    QTreeWidgetItem* item = selected.first();
    // The tick is set before the check below, so row "09" is ticked as well.
    item->setCheckState(0, Qt::Checked);
    const Linha& linha = kLinhas[ListView1->indexOfTopLevelItem(item)];
    if (!linha.statement) {
        ShowMessageBox(kAvisoQuadro8, QString::fromUtf8("Informação"), MessageIcon::Warning, MbOk);
        return;
    }
    // The statement window's parent is the list's top-level window, not the list itself.
    openStatementWindow(*linha.statement, window());
}

void TFrmImprime::spHelpClick()
{
    AbreAjuda(QStringLiteral("::/korv8.htm"));
}
