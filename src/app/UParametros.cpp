#include "UParametros.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "BaseDadosConfig.h"
#include "IniFile.h"
#include "widgets/ErrorBoundary.h"

namespace {
const QString kSecao = QStringLiteral("TREMALVORINE");
const QString kChave = QStringLiteral("QUADRO2");
}  // namespace

TfrmParamentros::TfrmParamentros(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Panel1(new QLabel(QString::fromUtf8("Parâmetro para o Quadro 2"), this)),
      RadioGroup1(new QGroupBox(QString::fromUtf8(" Valores da Previsão "), this)),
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

    items_[0] = new QRadioButton(QString::fromUtf8("por Orçamento"), RadioGroup1);
    items_[1] = new QRadioButton(QString::fromUtf8("por Cronograma de Arrecadação"), RadioGroup1);
    auto* itemsLayout = new QVBoxLayout(RadioGroup1);
    itemsLayout->addWidget(items_[0]);
    itemsLayout->addWidget(items_[1]);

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

    connect(Button1, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button1Click(); }); });
}

int TfrmParamentros::ItemIndex() const
{
    if (items_[0]->isChecked())
        return 0;
    return items_[1]->isChecked() ? 1 : -1;
}

void TfrmParamentros::SetItemIndex(int index)
{
    items_[index]->setChecked(true);
}

void TfrmParamentros::FormShow()
{
    const QString valor = IniFile(KorvIniPath()).readString(kSecao, kChave, QString());
    SetItemIndex(valor.isEmpty() || valor == QLatin1String("O") ? 0 : 1);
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
    RunGuarded([this] { FormShow(); });
}

void TfrmParamentros::keyPressEvent(QKeyEvent* event)
{
    // The window has no close box and no cancel button: "Sair" is the only
    // way out, so Escape does nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
