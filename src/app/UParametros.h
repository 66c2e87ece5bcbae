#pragma once
#include <QDialog>

#include "widgets/RadioGroup.h"

class QLabel;
class QPushButton;

// The statement 2 parameters window: how statement 2 takes its forecast
// values, by budget ("O") or by collection schedule ("C"), stored as
// QUADRO2 in section TREMALVORINE of KORV.INI. "Sair" writes the choice and
// closes the window; Escape closes it without writing, as the window
// manager's close does.
class TfrmParamentros : public QDialog {
public:
    explicit TfrmParamentros(QWidget* parent = nullptr);

    QLabel* Panel1;
    RadioGroup* RadioGroup1;
    QPushButton* Button1;

    // The radio group's chosen item: 0 "por Orçamento", 1 "por Cronograma
    // de Arrecadação".
    int ItemIndex() const { return RadioGroup1->itemIndex(); }
    void SetItemIndex(int index) { RadioGroup1->setItemIndex(index); }
    QRadioButton* Item(int index) const { return RadioGroup1->button(index); }

    void FormShow();
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;
};
