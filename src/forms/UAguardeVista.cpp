/*
 * Builds and shows the wait window: a frameless tool window of 187 by 45 pixels over a painted
 * plate, with a caption line, a message line and a two-pixel progress bar at its foot.
 * AguardeVista keeps one instance in the global frmAguardeVista. Its constructor deletes any
 * earlier window, then creates, centres and shows a new one, waits up to 300 ms for it to be
 * exposed and repaints it. Its destructor deletes the window and resets the pointer. On each show,
 * showEvent runs FormShow, which sets the caption and hides the bar while its maximum is still 1.
 */
#include "UAguardeVista.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QWindow>

#include "widgets/WindowPlacement.h"

TfrmAguardeVista* frmAguardeVista = nullptr;

namespace {
// The background picture: a dark teal plate with a lighter rim.
QPixmap plate()
{
    // The plate is larger than the window and placed at (-6, -7), so the rounded rect from (6.5,
    // 7.5), 186 by 44, lands at 0.5..186.5 by 0.5..44.5 in window pixels. That centres the
    // 1.5-pixel rim on the edge pixels.
    QPixmap pixmap(200, 60);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, 60);
    gradient.setColorAt(0, QColor(0, 150, 150));
    gradient.setColorAt(1, QColor(0, 80, 80));
    painter.setBrush(gradient);
    painter.setPen(QPen(QColor(120, 200, 200), 1.5));
    painter.drawRoundedRect(QRectF(6.5, 7.5, 186, 44), 6, 6);
    return pixmap;
}
}  // namespace

TfrmAguardeVista::TfrmAguardeVista(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint),
      Img(new QLabel(this)),
      lblCaption(new QLabel(this)),
      Lmens1(new QLabel(this)),
      PROGRESS(new QProgressBar(this))
{
    setFixedSize(187, 45);
    // 220/255 is about 0.86, so the window is slightly see-through.
    setWindowOpacity(220.0 / 255.0);
    // Showing the window leaves focus where it was.
    setAttribute(Qt::WA_ShowWithoutActivating);

    // The picture lies slightly outside the client area, as the window's
    // background.
    Img->setPixmap(plate());
    Img->setGeometry(-6, -7, 200, 60);

    lblCaption->setGeometry(0, 6, 187, 22);
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setFont(QFont(QStringLiteral("Tahoma"), 10, QFont::Bold));
    QPalette captionPalette = lblCaption->palette();
    captionPalette.setColor(QPalette::WindowText, Qt::white);
    lblCaption->setPalette(captionPalette);

    Lmens1->setGeometry(0, 27, 187, 14);
    Lmens1->setAlignment(Qt::AlignCenter);
    Lmens1->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    QPalette messagePalette = Lmens1->palette();
    messagePalette.setColor(QPalette::WindowText, messagePalette.color(QPalette::Window));
    Lmens1->setPalette(messagePalette);

    PROGRESS->setGeometry(0, 43, 187, 2);
    PROGRESS->setTextVisible(false);
    // With range 0..1, FormShow hides the bar. It appears only if another maximum is set before
    // the window is shown, because FormShow runs only on show.
    PROGRESS->setRange(0, 1);
    PROGRESS->setValue(0);
    PROGRESS->setStyleSheet(
        QStringLiteral("QProgressBar { border: none; background: black; }"
                       "QProgressBar::chunk { background: rgb(128, 255, 0); }"));
}

void TfrmAguardeVista::FormShow()
{
    PROGRESS->setVisible(PROGRESS->maximum() != 1);
    lblCaption->setText(QStringLiteral("Aguarde..."));
}

void TfrmAguardeVista::showEvent(QShowEvent* event)
{
    FormShow();
    QWidget::showEvent(event);
}

AguardeVista::AguardeVista()
{
    // Deleting a null pointer does nothing, so the first wait window needs no check.
    delete frmAguardeVista;  // one wait window at a time
    frmAguardeVista = new TfrmAguardeVista;
    CenterOnScreen(*frmAguardeVista);
    frmAguardeVista->show();
    // A new window can be drawn only once the window system shows it; wait
    // for that briefly, then paint it now.
    QElapsedTimer waited;
    waited.start();
    // The loop ends when the window is exposed, when it has no native handle, or after 300 ms. It
    // handles pending events but not user input, up to 10 ms per pass.
    while (frmAguardeVista->windowHandle() && !frmAguardeVista->windowHandle()->isExposed() && waited.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    // repaint() paints at once rather than queueing an update, so the window is drawn before the
    // caller's work blocks the event loop.
    frmAguardeVista->repaint();
}

AguardeVista::~AguardeVista()
{
    delete frmAguardeVista;
    // A later AguardeVista or destructor then deletes null, which is harmless.
    frmAguardeVista = nullptr;
}
