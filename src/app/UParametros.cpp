/*
 * Builds the statement 2 parameters dialog, a coloured title strip above a two-item radio group
 * and a "Sair" button. Each time the window is shown, the radio group is set from the stored
 * QUADRO2 option. Clicking "Sair" writes the choice back to KORV.INI and accepts the dialog. Both
 * steps run through RunGuarded.
 */
#include "UParametros.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "BaseDados.h"
#include "BaseDadosConfig.h"
#include "IniFile.h"
#include "widgets/ErrorBoundary.h"

namespace {
// These are the section and key that ReadQuadro2Option reads, so a value written here is what the
// next show loads.
const QString kSecao = QStringLiteral("TREMALVORINE");
const QString kChave = QStringLiteral("QUADRO2");
}  // namespace

TfrmParamentros::TfrmParamentros(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Panel1(new QLabel(QString::fromUtf8("Parâmetro para o Quadro 2"), this)),
      RadioGroup1(new RadioGroup(this)),
      Button1(new QPushButton(QStringLiteral("Sair"), this))
{
    setWindowTitle(QString::fromUtf8("Parâmetros"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(320, 190);

    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFixedHeight(32);
    Panel1->setFont(QFont(QStringLiteral("Tahoma"), 10, QFont::Bold));
    Panel1->setAutoFillBackground(true);
    QPalette strip = Panel1->palette();
    strip.setColor(QPalette::Window, QColor(0, 127, 127));
    strip.setColor(QPalette::WindowText, Qt::white);
    Panel1->setPalette(strip);

    RadioGroup1->setTitle(QString::fromUtf8(" Valores da Previsão "));
    RadioGroup1->setItems({QString::fromUtf8("por Orçamento"), QString::fromUtf8("por Cronograma de Arrecadação")});

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 12);
    body->addWidget(RadioGroup1);
    body->addLayout(buttons);
    layout->addLayout(body);

    // A KORV.INI this user may not write keeps its old value: the window says
    // why and closes all the same, so that nobody is kept in it.
    connect(Button1, &QPushButton::clicked, this, [this] {
        if (!RunGuarded([this] { Button1Click(); }))
            reject();
    });
}

void TfrmParamentros::FormShow()
{
    // Only an exact "O" selects item 0. An absent or empty key also reads as "O". A lowercase "o",
    // "C" or any other text selects item 1.
    SetItemIndex(ReadQuadro2Option() == QLatin1String("O") ? 0 : 1);
}

void TfrmParamentros::Button1Click()
{
    // Written on every exit, changed or not.
    IniFile(KorvIniPath()).writeString(kSecao, kChave, ItemIndex() == 0 ? QStringLiteral("O") : QStringLiteral("C"));
    accept();
}

void TfrmParamentros::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // This runs after the base class's show handling, so every opening reloads the stored option.
    RunGuarded([this] { FormShow(); });
}
