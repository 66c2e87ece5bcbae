#include "UConsultaContas.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QVBoxLayout>

#include "BaseDados.h"
#include "UAguardeVista.h"
#include "dataset/DataSetModel.h"
#include "dataset/FieldValue.h"
#include "dataset/NumberFormat.h"
#include "widgets/DateEdit.h"
#include "widgets/ErrorBoundary.h"
#include "widgets/MessageDialogs.h"
#include "widgets/WindowPlacement.h"

namespace {

const QString kRegistros = QStringLiteral("  Registros Encontrados...");
const QString kPesquisaFalhou = QStringLiteral("  Falha na Pesquisa");
const QString kSomenteNumeros = QString::fromUtf8("O campo %1 aceita somente números.");
const QString kTamanhoMaximo = QString::fromUtf8("O campo %1 aceita no máximo %2 caracteres.");
const QString kNumeroMaximo = QString::fromUtf8("O campo %1 aceita números até %2.");
const QString kDataInvalida = QString::fromUtf8("O campo %1 não contém uma data válida.");

// The window's height; its width is the grid's.
constexpr int kAltura = 520;
// The characters of a category name (TABCATEC.NOME).
constexpr int kTamanhoNome = 60;

const QColor kBlue(0, 0, 255);
const QColor kNavy(0, 0, 128);

// Reais as the Brazilian currency format writes them: "R$ 1.234,56", "-R$ 1.234,56".
QString currencyText(double value)
{
    return FormatFloat(QStringLiteral("\"R$ \"#,##0.00;\"-R$ \"#,##0.00"), value);
}

// The width a cell of `grid` needs to show `text` whole: the text in the
// grid's font, the style's margins and the grid line.
int cellWidth(const QTableView& grid, const QString& text)
{
    QStyleOptionViewItem option;
    option.initFrom(&grid);
    option.font = grid.font();
    option.fontMetrics = QFontMetrics(option.font);
    option.text = text;
    option.features = QStyleOptionViewItem::HasDisplay;
    const int line = grid.showGrid() ? 1 : 0;
    return grid.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &grid).width() + line;
}

bool onlyDigits(const QString& text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QLabel* caption(const QString& text, QWidget* parent, bool blue = false)
{
    auto* label = new QLabel(text, parent);
    if (blue) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, kBlue);
        label->setPalette(palette);
    }
    return label;
}

}  // namespace

TFrmConsultaContas::TFrmConsultaContas(QWidget* parent)
    : QDialog(parent), dspConsulta(&sqlConsulta), dsConsulta(new DataSetModel(cdsConsulta, this))
{
    setObjectName(QStringLiteral("FrmConsultaContas"));
    setWindowTitle(QStringLiteral("Consulta Contas do Plano de Contas"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    // The provider only reads and takes the window's command text.
    sqlConsulta.setConnection(dm ? &dm->Conexao : nullptr);
    dspConsulta.setAllowCommandText(true);
    cdsConsulta.setProvider(&dspConsulta);

    QWidget* filtros = buildFilterPanel();
    buildGrid();

    DBText1 = new QLabel(this);
    DBText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBText1->setFont(QFont(QStringLiteral("Tahoma"), 10, QFont::Bold));
    QPalette navy = DBText1->palette();
    navy.setColor(QPalette::WindowText, kNavy);
    DBText1->setPalette(navy);
    DBText1->setContentsMargins(0, 0, 24, 0);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->showMessage(QStringLiteral(" Registros Encontrados"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(filtros);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(DBText1);
    layout->addWidget(StatusBar1);
    if (const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen())
        FitToScreen(shownOn->availableGeometry());
}

void TFrmConsultaContas::FitToScreen(const QRect& available)
{
    // The grid's columns side by side, the row indicator, the grid's frame
    // and a vertical scroll bar; the filter panel when it is wider.
    int columns = 0;
    for (int i = 0; i < DBGrid1->model()->columnCount(); ++i)
        columns += DBGrid1->columnWidth(i);
    const int grid = columns + DBGrid1->verticalHeader()->width() + 2 * DBGrid1->frameWidth() +
                     DBGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, DBGrid1);
    const int wanted = qMax(grid, layout()->minimumSize().width());
    resize(qMin(wanted, available.width()), qMin(kAltura, available.height()));
    CenterOnScreen(*this);
}

TFrmConsultaContas::~TFrmConsultaContas()
{
    // The model reads the dataset: it goes first.
    DBGrid1->setModel(nullptr);
    delete dsConsulta;
}

QWidget* TFrmConsultaContas::buildFilterPanel()
{
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);

    edConta = new QLineEdit(panel);
    edCatec = new QLineEdit(panel);
    evDtINI = new DateEdit(panel);
    EvDtFIM = new DateEdit(panel);
    edFuncao = new QLineEdit(panel);
    edSub1 = new QLineEdit(panel);
    edSub2 = new QLineEdit(panel);
    edFon = new QLineEdit(panel);
    edVinGrupo = new QLineEdit(panel);
    edVinGodigo = new QLineEdit(panel);
    BitBtn1 = new QPushButton(QIcon(QStringLiteral(":/lupa.png")), QStringLiteral("Pesquisa"), panel);

    struct Place {
        QWidget* input;
        QLabel* caption;  // above the input; or beside it, before it (the blue "até")
        bool beside;
        int width;
    };
    const Place places[] = {
        {edConta, caption(QStringLiteral("Conta (Balco)"), panel), false, 100},
        {edCatec, caption(QStringLiteral("Categoria (Catec)"), panel), false, 95},
        {evDtINI, caption(QStringLiteral("Data"), panel, true), false, 100},
        {EvDtFIM, caption(QString::fromUtf8("até"), panel, true), true, 100},
        {edFuncao, caption(QString::fromUtf8("Função"), panel), false, 42},
        {edSub1, caption(QString::fromUtf8("SubFunção"), panel, true), false, 42},
        {edSub2, caption(QString::fromUtf8("até"), panel, true), true, 42},
        {edFon, caption(QStringLiteral("FonGrupo"), panel), false, 48},
        {edVinGrupo, caption(QStringLiteral("VinGrupo"), panel), false, 48},
        {edVinGodigo, caption(QString::fromUtf8("VinGódigo"), panel), false, 52},
    };
    int column = 0;
    for (const Place& place : places) {
        if (place.beside)
            grid->addWidget(place.caption, 1, column++);
        else
            grid->addWidget(place.caption, 0, column, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
        place.input->setFixedWidth(place.width);
        grid->addWidget(place.input, 1, column++);
        inputs_.append(place.input);
    }
    grid->addWidget(BitBtn1, 1, column++);
    grid->setColumnStretch(column, 1);

    QWidget* previous = nullptr;
    for (QWidget* input : inputs_) {
        if (previous)
            setTabOrder(previous, input);
        previous = input;
    }
    setTabOrder(previous, BitBtn1);

    // The keys reach the line edit of a date edit, not the date edit.
    for (QWidget*& input : inputs_) {
        if (auto* date = qobject_cast<DateEdit*>(input))
            input = date->lineEdit();
        input->installEventFilter(this);
    }
    connect(BitBtn1, &QPushButton::clicked, this, [this] { RunGuarded([this] { BitBtn1Click(); }); });
    return panel;
}

void TFrmConsultaContas::buildGrid()
{
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSortingEnabled(false);
    DBGrid1->setShowGrid(true);
    DBGrid1->setWordWrap(false);
    DBGrid1->setTabKeyNavigation(false);

    QHeaderView* titles = DBGrid1->horizontalHeader();
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setSectionsClickable(false);
    titles->setHighlightSections(false);
    // The row indicator: a narrow column of fixed rows that marks the current one.
    QHeaderView* indicator = DBGrid1->verticalHeader();
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    indicator->setDefaultSectionSize(fontMetrics().height() + 4);
    indicator->setDefaultAlignment(Qt::AlignCenter);
    indicator->setFixedWidth(12);
    indicator->setHighlightSections(false);
    indicator->setSectionsClickable(false);

    DBGrid1->setModel(dsConsulta);
    struct Column {
        const char* field;
        int width;  // the system's, made for another platform's font; 0: none
    };
    const Column columns[] = {{"BALCO", 63},    {"DATAE", 68},    {"FUNCAO", 48}, {"SUBFUNCAO", 68}, {"FONGRUPO", 0},
                              {"VINGRUPO", 59}, {"VINCODIGO", 0}, {"CATEC", 72},  {"NOME", 208},     {"EMPENHADO", 79}};
    // The category names run up to their column's 60 characters, capitals
    // mostly: the system's 208 pixels cut them.
    const int widestName = cellWidth(*DBGrid1, QString(kTamanhoNome, QLatin1Char('N')));
    QVector<DataSetModel::Column> model;
    for (const Column& c : columns) {
        DataSetModel::Column column{QLatin1String(c.field), QLatin1String(c.field), {}};
        if (column.fieldName == QLatin1String("EMPENHADO"))
            column.text = [](const FieldDef& def, const QVariant& cell) {
                return cell.isValid() ? currencyText(fieldvalue::number(def, cell)) : QString();
            };
        model.append(column);
    }
    dsConsulta->setColumns(model);
    // Every column shows its whole title, and the amounts whole up to the
    // widest the journal holds, in the fonts this machine draws them with.
    const int widestAmount = cellWidth(*DBGrid1, currencyText(-999999999.99));
    for (int i = 0; i < model.size(); ++i) {
        int width = qMax(columns[i].width, titles->sectionSizeHint(i));
        if (model[i].fieldName == QLatin1String("EMPENHADO"))
            width = qMax(width, widestAmount);
        if (model[i].fieldName == QLatin1String("NOME"))
            width = qMax(width, widestName);
        DBGrid1->setColumnWidth(i, width);
    }
    // The last column takes the width the others leave.
    titles->setStretchLastSection(true);

    // The grid's current row is the dataset's current row.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { RunGuarded([&] { dsConsulta->setCurrentRow(current.row()); }); });
}

TFrmConsultaContas::Consulta TFrmConsultaContas::MontaConsulta() const
{
    JournalLookupFilter filter;
    filter.conta = edConta->text();
    filter.porPeriodo = !evDtINI->isEmpty() && !EvDtFIM->isEmpty();
    if (filter.porPeriodo) {
        filter.dataIni = evDtINI->date();
        filter.dataFim = EvDtFIM->date();
    }
    filter.subfuncaoDe = edSub1->text();
    filter.subfuncaoAte = edSub2->text();
    filter.catec = edCatec->text();
    filter.fongrupo = edFon->text();
    filter.funcao = edFuncao->text();
    filter.vinGrupo = edVinGrupo->text();
    filter.vinCodigo = edVinGodigo->text();
    return JournalLookupSql(filter);
}

bool TFrmConsultaContas::entradasValidas()
{
    const auto recusa = [](const QString& message, QWidget* input) {
        ShowMessage(message);
        input->setFocus();
        return false;
    };
    // The texts as long as their columns (a longer one is no code of the
    // journal and would overflow the query's parameter); function and
    // subfunction are numbers of as many digits as theirs, leading zeros
    // aside.
    struct Texto {
        QLineEdit* input;
        QString nome;
        int tamanho;
        bool numero;
    };
    const Texto textos[] = {
        {edConta, QStringLiteral("Conta (Balco)"), 18, false},
        {edCatec, QStringLiteral("Categoria (Catec)"), 12, false},
        {edFuncao, QString::fromUtf8("Função"), 2, true},
        {edSub1, QString::fromUtf8("SubFunção"), 3, true},
        {edSub2, QString::fromUtf8("SubFunção (até)"), 3, true},
        {edFon, QStringLiteral("FonGrupo"), 3, false},
        {edVinGrupo, QStringLiteral("VinGrupo"), 3, false},
        {edVinGodigo, QString::fromUtf8("VinGódigo"), 3, false},
    };
    // A date field holding text that is no real date would drop the filter.
    const std::pair<DateEdit*, QString> datas[] = {
        {evDtINI, QStringLiteral("Data")},
        {EvDtFIM, QString::fromUtf8("Data (até)")},
    };
    for (const auto& [input, nome] : datas)
        if (!input->isBlank() && input->isEmpty())
            return recusa(kDataInvalida.arg(nome), input);
    for (const Texto& t : textos) {
        const QString text = t.input->text();
        if (!t.numero && text.size() > t.tamanho)
            return recusa(kTamanhoMaximo.arg(t.nome).arg(t.tamanho), t.input);
        if (t.numero && !onlyDigits(text))
            return recusa(kSomenteNumeros.arg(t.nome), t.input);
        qsizetype zeros = 0;
        while (zeros < text.size() && text.at(zeros) == u'0')
            ++zeros;
        if (t.numero && text.size() - zeros > t.tamanho)
            return recusa(kNumeroMaximo.arg(t.nome, QString(t.tamanho, u'9')), t.input);
    }
    return true;
}

void TFrmConsultaContas::BitBtn1Click()
{
    if (!entradasValidas())
        return;
    const Consulta consulta = MontaConsulta();
    AguardeVista aguarde;
    try {
        cdsConsulta.close();
        cdsConsulta.setCommandText(consulta.sql);
        cdsConsulta.setParams(consulta.params);
        cdsConsulta.open();
    } catch (...) {
        // The previous result is gone: say so rather than keep its count.
        mostraResultado();
        StatusBar1->showMessage(kPesquisaFalhou);
        throw;
    }
    mostraResultado();
    StatusBar1->showMessage(QStringLiteral("  ") + QString::number(cdsConsulta.recordCount()) + kRegistros);
    DBGrid1->setFocus();
}

void TFrmConsultaContas::mostraResultado()
{
    dsConsulta->refresh();
    const bool rows = cdsConsulta.active() && cdsConsulta.recordCount() > 0;
    const QVariant total = rows ? cdsConsulta.sum(QStringLiteral("EMPENHADO")) : QVariant();
    DBText1->setText(total.isValid() ? currencyText(total.toDouble()) : QString());
    if (rows) {
        cdsConsulta.first();
        DBGrid1->setCurrentIndex(dsConsulta->index(0, 0));
    }
}

void TFrmConsultaContas::edSub1Exit()
{
    if (edSub2->text().isEmpty())
        edSub2->setText(edSub1->text());
}

bool TFrmConsultaContas::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched == edSub1) {
        // Leaving for another control of the window, not the window losing the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            edSub1Exit();
    }
    if (event->type() == QEvent::KeyPress && inputs_.contains(qobject_cast<QWidget*>(watched))) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::NoModifier) {
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:  // moves on; no beep and no default button
            case Qt::Key_Down: focusNextPrevChild(true); return true;
            case Qt::Key_Up: focusNextPrevChild(false); return true;
            default: break;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
