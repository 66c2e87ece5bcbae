#pragma once
// The window every statement has: the quarter or the period, the unit of the
// amounts, "&Imprimir" and "Sair". It checks the period against the AUDESP
// journal, runs the statement's computation on its own datasets and shows
// the statement's report in the preview. The nine windows differ only in
// what StatementWindowSpec holds and in the body of their reports.

#include <QDialog>
#include <QStringList>
#include <memory>
#include <vector>

#include "StatementReport.h"
#include "dataset/DataSet.h"
#include "report/ReportDefinition.h"

class DateEdit;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class RadioGroup;

struct StatementRun;

struct StatementWindowSpec {
    const StatementRun* run = nullptr;  // the statement's key, run and datasets
    QString objectName;      // "FrmQuadro1"
    QString caption;         // "QUADRO 1"
    QStringList titleLines;
    bool sizeable = false;   // sizeable with system menu, minimise and maximise
    bool helpIcon = false;   // the border's help button
    QString mainDataSet;     // the report's main source
    QString helpTopic;       // topic of the hidden help button
    bool waitBeforeJournalCheck = false;  // statement 1
    QString* AnoExercicio = nullptr;      // the window unit's fiscal year
};

class StatementWindow : public QDialog {
    Q_OBJECT
public:
    StatementWindow(const StatementWindowSpec& spec, QWidget* parent = nullptr);
    ~StatementWindow() override;

    QWidget* Panel7;
    QLabel* Label1;
    QGroupBox* GroupBox3;
    QLabel* Panel2;
    QComboBox* cbMesRef;
    QGroupBox* GroupBox5;
    QLabel* Panel4;
    DateEdit* evDataIni;
    QLabel* Label2;
    DateEdit* evDataFim;
    RadioGroup* grUnid;
    QWidget* Panel3;
    QToolButton* spHelp;
    QPushButton* BtnImprimir;
    QPushButton* btncancel;

    Report Relatorio;
    TextItem* ppPeriodo;
    TextItem* ppUnidade;
    TextItem* ppLabelVersao;

    const StatementWindowSpec& spec() const { return spec_; }
    // The window's dataset of that name ("cdsQ1"); throws when it has none.
    DataSet& dataSet(const QString& name) const;

    // The datasets the statement's computation fills, in its order.
    QVector<DataSet*> runDataSets() const;
    // What a print hands to the report: the period label from the date
    // edits, the unit label and the footer's version suffix.
    ReportParameters reportParameters() const;
    // The report of the run the datasets hold, as a print lays it out, both
    // passes; the report's definition stays as it was.
    ReportDocument layOutReport();

    void FormShow();
    void cbMesRefChange();
    void BtnImprimirClick();
    void btncancelClick();
    void spHelpClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    bool fiscalYearAccepts();
    bool journalAccepts();
    void compute();

    StatementWindowSpec spec_;
    std::vector<std::pair<QString, std::unique_ptr<DataSet>>> dataSets_;
    bool shown_ = false;
};

// A statement window class of its own unit, whose global instance variable
// `Instance` points at the window while it lives. The window hands in its own
// `this`, as the window under construction cannot be reached from here.
template <class Window, Window*& Instance>
class UnitWindow : public StatementWindow {
public:
    UnitWindow(Window* self, const StatementWindowSpec& spec, QWidget* parent) : StatementWindow(spec, parent)
    {
        Instance = self;
    }
    ~UnitWindow() override
    {
        if (Instance == this)
            Instance = nullptr;
    }
};
