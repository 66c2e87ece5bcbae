#pragma once
// The journal lookup: the net amount (credits minus debits) of the AUDESP
// journal per account, date, function, subfunction, source group, tie and
// category, filtered by what the user types. It only reads.

#include <QDialog>
#include <QRect>

#include "JournalLookup.h"
#include "dataset/DataSet.h"
#include "firebird/SqlQuery.h"

class DataSetModel;
class DateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;

class TFrmConsultaContas : public QDialog {
public:
    explicit TFrmConsultaContas(QWidget* parent = nullptr);
    ~TFrmConsultaContas() override;

    // Filter panel, in tab order.
    QLineEdit* edConta;
    QLineEdit* edCatec;
    DateEdit* evDtINI;
    DateEdit* EvDtFIM;
    QLineEdit* edFuncao;
    QLineEdit* edSub1;
    QLineEdit* edSub2;
    QLineEdit* edFon;
    QLineEdit* edVinGrupo;
    QLineEdit* edVinGodigo;
    QPushButton* BitBtn1;  // "Pesquisa"

    QTableView* DBGrid1;
    QLabel* DBText1;  // TOTAL
    QStatusBar* StatusBar1;

    SqlQuery sqlConsulta;
    DataSetProvider dspConsulta;
    ClientDataSet cdsConsulta;
    DataSetModel* dsConsulta;

    // The search's SQL and the values of its parameters, from the inputs as
    // they stand.
    using Consulta = JournalLookupQuery;
    Consulta MontaConsulta() const;

    void BitBtn1Click();
    void edSub1Exit();

    // Sizes the window for every column of the grid, within `available`
    // (the screen's free area), and centres it there.
    void FitToScreen(const QRect& available);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildFilterPanel();
    void buildGrid();
    // The dates are real dates or blank, the inputs that take numbers hold
    // digits only and no input holds more than its column; otherwise says
    // which one does not and puts the focus on it.
    bool entradasValidas();
    // Shows cdsConsulta as it stands: its rows and TOTAL, or nothing when closed.
    void mostraResultado();

    QList<QWidget*> inputs_;  // the controls that take the keys of the ten inputs
};
