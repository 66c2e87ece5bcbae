/*
 * Builds and drives the dialog that every statement uses. buildControls lays out the teal title
 * panel, the quarter combo, the two date edits, the unit choice and the buttons, and then connects
 * the handlers. On the first show the window is centred, and FormShow reads the fiscal year into
 * the string the spec points at; cbMesRefChange uses that year to fill the quarter's dates. A
 * print checks the period, then the fiscal year, then the journal, and stops at the first refusal.
 * It then computes the statement into the report's datasets while an AguardeVista lives and
 * previews the laid-out report.
 */
#include "StatementWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "Ajuda.h"
#include "BaseDados.h"
#include "StatementReports.h"
#include "StatementRun.h"
#include "StatementWindows.h"
#include "UAguardeVista.h"
#include "preview/ReportPreview.h"
#include "widgets/DateEdit.h"
#include "widgets/ErrorBoundary.h"
#include "widgets/MessageDialogs.h"
#include "widgets/RadioGroup.h"
#include "widgets/WindowPlacement.h"

namespace {

const QColor kTeal(0, 127, 127);

const QString kIntervaloInvalido = QString::fromUtf8("É Necessário Informar um intervalo Válido!");
// Added to it when a date is typed whole or in part but is no real date.
const QString kDataInexistente = QString::fromUtf8("\rA data %1 (%2) não é uma data válida.");
const QString kDiarioIncompleto = QString::fromUtf8(
    "A data final informada para calculo do relatório é maior que a ultima data encontrada nos \r"
    "lançamentos do Diário AUDESP, esse quadro só poderá ser gerado no período informado após \r"
    "efetuar os lançamentos de rotina para o mesmo período!");

// A single arg call replaces all three %1 markers with the fiscal year.
const QString kForaDoExercicio = QString::fromUtf8(
    "A data final informada para calculo do relatório está fora do exercício %1 da base de dados, \r"
    "informe uma data entre 01/01/%1 e 31/12/%1!");

// A strip of white text on the window's teal.
QLabel* captionStrip(const QString& text, QWidget* parent)
{
    auto* strip = new QLabel(text, parent);
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, kTeal);
    palette.setColor(QPalette::WindowText, Qt::white);
    strip->setPalette(palette);
    strip->setAlignment(Qt::AlignCenter);
    strip->setFixedHeight(18);
    return strip;
}

Qt::WindowFlags borderFlags(const StatementWindowSpec& spec)
{
    // Without sizeable the border has only a title bar: no system menu, no minimise or maximise
    // button and no close button.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (spec.sizeable)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    if (spec.helpIcon)
        flags |= Qt::WindowContextHelpButtonHint;
    return flags;
}

}  // namespace

StatementWindow::StatementWindow(const StatementWindowSpec& spec, QWidget* parent)
    : QDialog(parent, borderFlags(spec)), spec_(spec)
{
    setObjectName(spec.objectName);
    setWindowTitle(spec.caption);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    buildControls();
    // The report is created from the spec's run after the controls exist, and report_ owns it for
    // the window's whole life.
    report_ = CreateStatementReport(*spec.run);
}

StatementWindow::~StatementWindow() = default;

void StatementWindow::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    Panel7 = new QWidget(this);
    Panel7->setFixedHeight(49);
    Panel7->setAutoFillBackground(true);
    QPalette teal = Panel7->palette();
    teal.setColor(QPalette::Window, kTeal);
    teal.setColor(QPalette::WindowText, Qt::white);
    Panel7->setPalette(teal);
    Label1 = new QLabel(spec_.titleLines.join(QLatin1Char('\n')), Panel7);
    Label1->setAlignment(Qt::AlignCenter);
    QFont bold = font();
    bold.setBold(true);
    Label1->setFont(bold);
    // Narrow margins: three title lines fit in the panel's 49 pixels.
    auto* titleLayout = new QVBoxLayout(Panel7);
    titleLayout->setContentsMargins(4, 2, 4, 2);
    titleLayout->addWidget(Label1);
    layout->addWidget(Panel7);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->setSpacing(6);
    layout->addLayout(body);

    GroupBox3 = new QGroupBox(this);
    auto* quarter = new QVBoxLayout(GroupBox3);
    Panel2 = captionStrip(QString::fromUtf8("Trimestre de Referência"), GroupBox3);
    cbMesRef = new QComboBox(GroupBox3);
    cbMesRef->addItems({QString::fromUtf8("1 - Janeiro - Fevereiro - Março"),
                        QStringLiteral("2 - Abril - Maio - Junho"), QStringLiteral("3 - Julho -  Agosto - Setembro"),
                        QStringLiteral("4 - Outubro - Novembro - Dezembro")});
    // No quarter is picked at first, so the dates stay empty until the user picks one or types
    // them.
    cbMesRef->setCurrentIndex(-1);
    quarter->addWidget(Panel2);
    quarter->addWidget(cbMesRef);
    body->addWidget(GroupBox3);

    GroupBox5 = new QGroupBox(this);
    auto* period = new QVBoxLayout(GroupBox5);
    Panel4 = captionStrip(QString::fromUtf8("Por Período"), GroupBox5);
    period->addWidget(Panel4);
    auto* dates = new QHBoxLayout;
    evDataIni = new DateEdit(GroupBox5);
    Label2 = new QLabel(QString::fromUtf8("até"), GroupBox5);
    evDataFim = new DateEdit(GroupBox5);
    for (DateEdit* edit : {evDataIni, evDataFim})
        edit->setFont(QFont(QStringLiteral("Arial"), 10));
    dates->addWidget(evDataIni);
    dates->addWidget(Label2);
    dates->addWidget(evDataFim);
    period->addLayout(dates);
    body->addWidget(GroupBox5);

    grUnid = new RadioGroup(this);
    grUnid->setColumns(2);
    grUnid->setItems({QStringLiteral("R$1"), QStringLiteral("R$1000")});
    // Index 0 is R$1. compute and reportParameters read index 1 as amounts in thousands.
    grUnid->setItemIndex(0);
    body->addWidget(grUnid);

    Panel3 = new QWidget(this);
    auto* buttons = new QHBoxLayout(Panel3);
    spHelp = new QToolButton(Panel3);
    spHelp->setText(QStringLiteral("?"));
    spHelp->setAutoRaise(true);
    // The help button stays hidden, but its click handler is still connected below.
    spHelp->hide();
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), Panel3);
    BtnImprimir->setDefault(true);
    btncancel = new QPushButton(QStringLiteral("Sair"), Panel3);
    buttons->addWidget(spHelp);
    buttons->addStretch(1);
    buttons->addWidget(BtnImprimir);
    buttons->addWidget(btncancel);
    layout->addStretch(1);  // the buttons' panel stays at the bottom of a resized window
    layout->addWidget(Panel3);

    // Tab order runs quarter, start date, end date, unit, then Sair before Imprimir.
    setTabOrder(cbMesRef, evDataIni);
    setTabOrder(evDataIni, evDataFim);
    setTabOrder(evDataFim, grUnid);
    setTabOrder(grUnid, btncancel);
    setTabOrder(btncancel, BtnImprimir);

    // Every pick, the same quarter again included, fills the dates.
    connect(cbMesRef, &QComboBox::activated, this, [this] { RunGuarded([this] { cbMesRefChange(); }); });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { RunGuarded([this] { BtnImprimirClick(); }); });
    // Closing the window is the only handler not wrapped in RunGuarded.
    connect(btncancel, &QPushButton::clicked, this, [this] { btncancelClick(); });
    connect(spHelp, &QToolButton::clicked, this, [this] { RunGuarded([this] { spHelpClick(); }); });

    setMinimumWidth(320);
    // A fixed-size constraint gives the window exactly its layout's size, so the user cannot
    // resize it.
    if (!spec_.sizeable)
        layout->setSizeConstraint(QLayout::SetFixedSize);
}

void StatementWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent comes on every show; shown_ limits the centring and the loading to the first one.
    if (shown_)
        return;
    shown_ = true;
    CenterOnScreen(*this);
    RunGuarded([this] { FormShow(); });
}

void StatementWindow::FormShow()
{
    *spec_.AnoExercicio = ReadFiscalYear();
    LoadParamQuadro2();
}

void StatementWindow::cbMesRefChange()
{
    const QString item = cbMesRef->currentText();
    // The quarter is the item's first digit, so "3 - Julho..." gives 3. An empty text gives 0 and
    // a non-digit gives -1; both are ignored.
    const int quarter = item.isEmpty() ? 0 : item.at(0).digitValue();
    if (quarter < 1 || quarter > 4)
        return;
    QDate inicio;
    QDate fim;
    QuarterDates(quarter, *spec_.AnoExercicio, inicio, fim);
    evDataIni->setDate(inicio);
    evDataFim->setDate(fim);
}

bool StatementWindow::fiscalYearAccepts()
{
    if (PeriodEndInFiscalYear(evDataFim->date(), *spec_.AnoExercicio))
        return true;
    // The year is trimmed before it goes into the message in its three places.
    ShowMessage(kForaDoExercicio.arg(spec_.AnoExercicio->trimmed()));
    evDataFim->setFocus();
    return false;
}

bool StatementWindow::journalAccepts()
{
    if (JournalCoversPeriod(evDataFim->date()))
        return true;
    ShowMessage(kDiarioIncompleto);
    evDataFim->setFocus();
    return false;
}

void StatementWindow::compute()
{
    // The divisor is 1000 when "R$1000" is picked, otherwise 1. The period carries the fiscal year
    // and both dates.
    spec_.run->run(runDataSets(), StatementPeriod{*spec_.AnoExercicio, evDataIni->date(), evDataFim->date(),
                                                  grUnid->itemIndex() == 1 ? 1000 : 1, ParamQuadro2});
}

ReportParameters StatementWindow::reportParameters() const
{
    // The dates go as the edits' text, so the period label shows them as they appear; the flag
    // says whether amounts are in thousands.
    return StatementReportParameters(evDataIni->text(), evDataFim->text(), grUnid->itemIndex() == 1);
}

ReportDocument StatementWindow::layOutReport()
{
    return report_->layOut(reportParameters());
}

bool StatementWindow::periodAccepts()
{
    // A date typed but impossible ("31/02/2025") is named, and the focus goes
    // to it; a date not given at all takes the focus to the start date.
    const std::pair<DateEdit*, QString> dates[] = {{evDataIni, QStringLiteral("inicial")},
                                                   {evDataFim, QStringLiteral("final")}};
    // The start date is checked first, so when both dates are impossible only the start is named.
    for (const auto& [edit, name] : dates) {
        if (edit->isEmpty() && !edit->isBlank()) {
            ShowMessage(kIntervaloInvalido + kDataInexistente.arg(name, edit->text()));
            edit->setFocus();
            return false;
        }
    }
    // Reached only when no date is impossible. A missing date still fails here, and the focus goes
    // to the start date even when only the end is missing.
    if (evDataIni->isEmpty() || evDataFim->isEmpty()) {
        ShowMessage(kIntervaloInvalido);
        evDataIni->setFocus();
        return false;
    }
    return true;
}

void StatementWindow::BtnImprimirClick()
{
    if (!periodAccepts())
        return;
    if (!fiscalYearAccepts())
        return;
    // For statement 1 the AguardeVista lives through the journal check as well as the computation.
    // For the others it is created only after that check passes, so a refusal message appears
    // without it.
    if (spec_.waitBeforeJournalCheck) {
        AguardeVista aguarde;
        if (!journalAccepts())
            return;
        compute();
    } else {
        if (!journalAccepts())
            return;
        AguardeVista aguarde;
        compute();
    }
    // The AguardeVista has already been destroyed when its block ended, so the preview appears
    // after it is gone.
    ShowReportPreview(layOutReport(), this);
}

void StatementWindow::btncancelClick()
{
    reject();
}

void StatementWindow::spHelpClick()
{
    AbreAjuda(spec_.helpTopic);
}
