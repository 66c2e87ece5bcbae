/*
 * Builds the main window: a banner with a close button across the top, a fixed-width group bar
 * with one button on the left, a multiple-document area filling the rest, a menu bar and five
 * status panels. The constructor ends with FormCreate, which refuses to go on unless the first
 * argument is the launch token. FormShow runs on the first show only; it adds the program file's
 * time and the version to the caption and fills the status panels from the data module and the
 * command line. Every button and menu handler runs through RunGuarded. Child windows open one at a
 * time, maximised, through AbreFilhoMaximizado.
 */
#include "PrincipalTremalvorine.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "BaseDados.h"
#include "ProgramFolder.h"
#include "UAnexoimprime.h"
#include "UConsultaContas.h"
#include "UParametros.h"
#include "funcoes.h"
#include "widgets/Banner.h"
#include "widgets/ErrorBoundary.h"
#include "widgets/FocusColor.h"
#include "widgets/GroupBar.h"
#include "widgets/MessageDialogs.h"
#include "widgets/ModalWindows.h"

namespace {
// FormShow appends the update time and the version to this caption when the program file is found.
const QString kCaption = QStringLiteral("Derezi za Vavade - {Plano de Contas Audesp}");
const QColor kBannerColor(0, 123, 123);
const QColor kTeal(0, 127, 127);
// The fixed text of the last status panel: the supplier.
const QString kFornecedor = QStringLiteral("Quenvart");

#ifdef Q_OS_WIN
// The program's own file, looked up in ProgramFolder; its last-write time goes into the caption.
const QString kProgramFile = QStringLiteral("Tremalvorine.exe");
#else
const QString kProgramFile = QStringLiteral("Tremalvorine");
#endif

// Last-write time of a file as the family shows it: two-second resolution,
// dd/MM/yyyy and hh:mm:ss, the time left out when it is exactly midnight.
QString fileTimeText(const QFileInfo& file)
{
    QDateTime stamp = file.lastModified().toLocalTime();
    const QTime time = stamp.time();
    // Seconds are rounded down to an even number and milliseconds are dropped: 14:03:37.500
    // becomes 14:03:36.
    stamp.setTime(QTime(time.hour(), time.minute(), time.second() - time.second() % 2));
    // A time from 00:00:00 to 00:00:01 rounds to midnight, so only the date is shown.
    if (stamp.time() == QTime(0, 0))
        return stamp.toString(QStringLiteral("dd/MM/yyyy"));
    return stamp.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}
}  // namespace

TFrmPrincipalTremalvorine::TFrmPrincipalTremalvorine(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), arguments_(arguments)
{
    setWindowTitle(kCaption);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    EvFocusColor1 = new FocusColor(QColor(192, 220, 192), this);

    auto* central = new QWidget(this);
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    // buildBanner and buildGroupBar create PBase and PMenu, so they must run before those widgets
    // go into the layouts.
    buildBanner();
    centralLayout->addWidget(PBase);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    buildGroupBar();
    body->addWidget(PMenu);
    MdiArea = new QMdiArea(central);
    MdiArea->setBackground(QColor(171, 171, 171));
    // With stretch factor 1, the document area takes all the width that the fixed 127-pixel group
    // bar leaves.
    body->addWidget(MdiArea, 1);
    centralLayout->addLayout(body, 1);
    setCentralWidget(central);
    buildMenu();
    buildStatusBar();

    // FormCreate can throw ProgramTerminated; the constructor then never completes and the window
    // is never shown.
    FormCreate();
}

void TFrmPrincipalTremalvorine::buildBanner()
{
    PBase = new Banner(kBannerColor, 68, this);
    Image1 = PBase->picture();
    Image1->setPixmap(QPixmap(QStringLiteral(":/banner.png")));  // the module's name and an open book
    Image2 = PBase->rightPicture();
    SpeedButton1 = PBase->closeButton();
    SpeedButton1->setToolTip(QStringLiteral("Fechar"));
    // The handler runs inside RunGuarded, like every other handler of this window.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { RunGuarded([this] { SpeedButton1Click(); }); });
}

void TFrmPrincipalTremalvorine::buildGroupBar()
{
    PMenu = new QWidget(this);
    // This is the same 127 pixels as the first status panel, so the two line up one above the
    // other.
    PMenu->setFixedWidth(127);
    auto* layout = new QVBoxLayout(PMenu);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    RzGroupBar1 = new GroupBar(PMenu);
    RzGroupBar1->setExclusive(true);
    RzGroupBar1->setBarColor(kTeal);
    RzGroupBar1->setGroupBorder(4);
    Rz1 = RzGroupBar1->addGroup(QStringLiteral("Ensino"));
    Rz1->captionLabel()->setFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
    Rz1->setCaptionColors(Qt::black, Qt::white);
    Rz1->setGroupColor(kTeal);
    Rz1->setCanClose(false);
    Rz1->setOpen(true);

    SpeedButton9 = new QToolButton(Rz1->body());
    SpeedButton9->setText(QStringLiteral("&Demonstrativos"));
    SpeedButton9->setIcon(QIcon(QStringLiteral(":/demonstrativos.png")));  // a page of a report
    SpeedButton9->setIconSize(QSize(40, 40));
    SpeedButton9->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    SpeedButton9->setFixedSize(113, 88);
    SpeedButton9->setAutoRaise(true);
    SpeedButton9->setCursor(Qt::PointingHandCursor);
    SpeedButton9->setFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
    // White on the group's teal; pressed, the button sinks into a darker teal
    // so that its white caption stays readable.
    QPalette white = SpeedButton9->palette();
    white.setColor(QPalette::ButtonText, Qt::white);
    white.setColor(QPalette::WindowText, Qt::white);
    white.setColor(QPalette::Button, kTeal.darker(140));
    SpeedButton9->setPalette(white);
    Rz1->addWidget(SpeedButton9);
    connect(SpeedButton9, &QToolButton::clicked, this, [this] { RunGuarded([this] { SpeedButton9Click(); }); });

    layout->addWidget(RzGroupBar1, 1);
    auto* foot = new QWidget(PMenu);  // the empty panel below the bar
    foot->setFixedHeight(37);
    foot->setAutoFillBackground(true);
    QPalette footPalette = foot->palette();
    footPalette.setColor(QPalette::Window, kTeal.darker(115));
    foot->setPalette(footPalette);
    layout->addWidget(foot);
}

void TFrmPrincipalTremalvorine::buildMenu()
{
    // The spaces inside the titles widen their entries on the menu bar.
    ConfiguracoesParametros1 = menuBar()->addMenu(QString::fromUtf8("     Configurações e Parâmetros    "));
    ConfiguraoparaoQuadro21 =
        ConfiguracoesParametros1->addAction(QString::fromUtf8("     Configuração para o Quadro 2    "));
    connect(ConfiguraoparaoQuadro21, &QAction::triggered, this,
            [this] { RunGuarded([this] { ConfiguraoparaoQuadro21Click(); }); });
    // This action sits directly on the menu bar, with no submenu, so one click opens the lookup.
    ConsultaparaConferencia1 = menuBar()->addAction(QStringLiteral("  Consulta   "));
    connect(ConsultaparaConferencia1, &QAction::triggered, this,
            [this] { RunGuarded([this] { ConsultaparaConferencia1Click(); }); });
}

void TFrmPrincipalTremalvorine::buildStatusBar()
{
    // Panel 0 stays empty. Panels 1 to 3 are filled in FormShow (the client's clnt1 field, the
    // user from the third argument, the version). Panel 4 keeps the fixed supplier text.
    static const int widths[5] = {127, 300, 150, 120, 50};
    for (int i = 0; i < 5; ++i) {
        StatusPanels[i] = new QLabel(this);
        StatusPanels[i]->setFixedWidth(widths[i]);
        StatusPanels[i]->setFrameShape(QFrame::Panel);
        StatusPanels[i]->setFrameShadow(QFrame::Sunken);
        StatusPanels[i]->setContentsMargins(2, 0, 2, 0);
        statusBar()->addWidget(StatusPanels[i]);
    }
    StatusPanels[0]->setAlignment(Qt::AlignCenter);
    StatusPanels[3]->setAlignment(Qt::AlignCenter);
    StatusPanels[4]->setAlignment(Qt::AlignCenter);
    StatusPanels[4]->setText(kFornecedor);
}

void TFrmPrincipalTremalvorine::FormCreate()
{
    // ParamStr returns an empty string when the argument is absent, so starting the program with
    // no arguments also ends here, with exit code 1.
    if (ParamStr(1) != QLatin1String("jx")) {
        ShowMessageBox(QString::fromUtf8("Este programa só pode ser executado pelo Módulo Principal !"),
                       QString::fromUtf8("Atenção"), MessageIcon::Error, MbOk);
        throw ProgramTerminated(1);
    }
    // Lays the bar's group out once more.
    PMenu->setFixedWidth(125);
    PMenu->setFixedWidth(127);
}

void TFrmPrincipalTremalvorine::FormShow()
{
    // When the file is missing, the caption keeps its base text.
    const QFileInfo programFile(ProgramFolder() + kProgramFile);
    if (programFile.exists())
        setWindowTitle(kCaption + QStringLiteral(" - Atualizado dia ") + fileTimeText(programFile) +
                       QString::fromUtf8(" - Versão : ") + VersaoExe());
    // The client dataset is opened only here, on the first show. If open or fieldByName throws,
    // the steps after it do not run and their panels stay empty.
    dm->cdsCliente.open();
    StatusPanels[1]->setText(dm->cdsCliente.fieldByName(QStringLiteral("clnt1")).asString());
    StatusPanels[2]->setText(QString::fromUtf8("Usuário: ") + ParamStr(3));
    StatusPanels[3]->setText(QString::fromUtf8("Versão: ") + VersaoExe());
    VersaoPlanilha = CurrentVersaoPlanilha();
}

void TFrmPrincipalTremalvorine::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window shown again, for example after being minimised, gets another showEvent; shown_
    // makes FormShow run only once.
    if (shown_)
        return;
    shown_ = true;
    RunGuarded([this] { FormShow(); });
}

void TFrmPrincipalTremalvorine::AbreFilhoMaximizado(QWidget* child)
{
    // Only one child is shown at a time, so the visible active one is closed before the new one is
    // added.
    QMdiSubWindow* active = MdiArea->currentSubWindow();
    if (active && active->isVisible())
        active->close();
    // Painting stays off until the new frame is maximised, so its normal-size state is never
    // drawn.
    setUpdatesEnabled(false);
    // The child's own border settings hold for its frame in the area.
    QMdiSubWindow* window = MdiArea->addSubWindow(child, child->windowFlags());
    window->showMaximized();
    setUpdatesEnabled(true);
}

void TFrmPrincipalTremalvorine::SpeedButton9Click()
{
    // The constructor also stores the new list in FrmImprime. Each click makes a new list, and
    // AbreFilhoMaximizado closes the one already open.
    FrmImprime = new TFrmImprime;
    AbreFilhoMaximizado(FrmImprime);
}

void TFrmPrincipalTremalvorine::SpeedButton1Click()
{
    // The close button closes the active child first, freeing its frame. It closes the main window
    // only when no child is visible.
    QMdiSubWindow* active = MdiArea->currentSubWindow();
    if (active && active->isVisible()) {
        active->setAttribute(Qt::WA_DeleteOnClose);
        active->close();
        return;
    }
    close();
}

void TFrmPrincipalTremalvorine::ConfiguraoparaoQuadro21Click()
{
    // The dialog lives on the stack, so it exists only for the length of this call and the modal
    // run inside it.
    TfrmParamentros frmParamentros(this);
    ShowModal(frmParamentros);
}

void TFrmPrincipalTremalvorine::ConsultaparaConferencia1Click()
{
    // The lookup dialog likewise lives only as long as this call.
    TFrmConsultaContas FrmConsultaContas(this);
    ShowModal(FrmConsultaContas);
}
