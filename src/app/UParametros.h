#pragma once
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The statement 2 parameters window: how statement 2 takes its forecast
// values, by budget ("O") or by collection schedule ("C"), stored as
// QUADRO2 in section TREMALVORINE of KORV.INI.
class TfrmParamentros : public QDialog {
public:
    explicit TfrmParamentros(QWidget* parent = nullptr);

    QLabel* Panel1;
    QGroupBox* RadioGroup1;
    QPushButton* Button1;

    // The radio group's chosen item: 0 "por Orçamento", 1 "por Cronograma
    // de Arrecadação".
    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton* Item(int index) const { return items_[index]; }

    void FormShow();
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRadioButton* items_[2];
};
