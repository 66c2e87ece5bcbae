#pragma once
#include <QWidget>

class LinkLabel;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The statement list: the ten statements of the education annex, each opened
// with one click, and the link to the audit court's spreadsheet of them.
// Shown as the maximised child window of the main window; frees itself when
// closed.
class TFrmImprime : public QWidget {
public:
    explicit TFrmImprime(QWidget* parent = nullptr);
    ~TFrmImprime() override;

    QTreeWidget* ListView1;
    QWidget* Panel1;
    QToolButton* spHelp;
    LinkLabel* RzURLLabel1;

    // A click in the list: ticks the selected row and opens its statement.
    void ListView1Click();
    void spHelpClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TFrmImprime* FrmImprime;
