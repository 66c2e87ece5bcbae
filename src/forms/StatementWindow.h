#pragma once
// The window every statement has: the quarter or the period, the unit of the
// amounts, "&Imprimir" and "Sair". It checks the period against the AUDESP
// journal, runs the statement's computation on its own datasets and shows
// the statement's report (which it owns) in the preview. The nine windows
// differ only in what StatementWindowSpec holds and in their reports.

#include <QDialog>
#include <QStringList>
#include <memory>

#include "StatementReport.h"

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
    QString objectName;                 // "FrmQuadro1"
    QString caption;                    // "QUADRO 1"
    QStringList titleLines;
    bool sizeable = false;                // sizeable with system menu, minimise and maximise
    bool helpIcon = false;                // the border's help button
    QString helpTopic;                    // topic of the hidden help button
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

    const StatementWindowSpec& spec() const { return spec_; }
    // The statement's report, on the window's datasets.
    StatementReport& report() const { return *report_; }
    // The window's dataset of that name ("cdsQ1"); throws when it has none.
    DataSet& dataSet(const QString& name) const { return report_->dataSet(name); }

    // The datasets the statement's computation fills, in its order.
    const QVector<DataSet*>& runDataSets() const { return report_->runDataSets(); }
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
    // Both dates are real dates; otherwise says which is not and puts the
    // focus on it.
    bool periodAccepts();
    bool fiscalYearAccepts();
    bool journalAccepts();
    void compute();

    StatementWindowSpec spec_;
    std::unique_ptr<StatementReport> report_;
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
