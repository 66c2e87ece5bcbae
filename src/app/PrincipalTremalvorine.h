#pragma once
#include <QMainWindow>
#include <QStringList>

#include "widgets/ErrorBoundary.h"

class Banner;
class FocusColor;
class GroupBar;
class GroupBarGroup;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolButton;

// Thrown after the program has told the user why it cannot go on: the
// start-up (or the error boundary) ends the program with `exitCode`, showing
// nothing more.
class ProgramTerminated : public ApplicationExit {
public:
    using ApplicationExit::ApplicationExit;
};

// The main window: a multiple-document parent with the banner across the
// top, the group bar "Ensino" on the left, the menu of parameters and
// lookup, and the status bar with the municipality, the user and the
// version.
class TFrmPrincipalTremalvorine : public QMainWindow {
public:
    // `arguments` is the command line, the program first. FormCreate runs
    // here and throws ProgramTerminated (after its message) when the launch
    // token is wrong.
    explicit TFrmPrincipalTremalvorine(const QStringList& arguments, QWidget* parent = nullptr);

    QMdiArea* MdiArea;
    Banner* PBase;
    QLabel* Image1;
    QLabel* Image2;
    QToolButton* SpeedButton1;
    QWidget* PMenu;
    GroupBar* RzGroupBar1;
    GroupBarGroup* Rz1;
    QToolButton* SpeedButton9;
    QMenu* ConfiguracoesParametros1;
    QAction* ConfiguraoparaoQuadro21;
    QAction* ConsultaparaConferencia1;
    QLabel* StatusPanels[5];
    FocusColor* EvFocusColor1;

    void FormCreate();
    void FormShow();
    void SpeedButton9Click();
    void SpeedButton1Click();
    void ConfiguraoparaoQuadro21Click();
    void ConsultaparaConferencia1Click();

    // Shows `child` as the maximised child window, closing the visible
    // active one first; drawing is frozen meanwhile so that it comes up at
    // once in its final state.
    void AbreFilhoMaximizado(QWidget* child);

    // The command-line argument at `index` (1 the launch token, 2 the hidden
    // switch, 3 the user); empty when absent.
    QString ParamStr(int index) const { return arguments_.value(index); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildBanner();
    void buildGroupBar();
    void buildMenu();
    void buildStatusBar();

    QStringList arguments_;
    bool shown_ = false;
};
