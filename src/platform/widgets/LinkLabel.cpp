/*
 * Turns a label into a link: plain text, blue, underlined, with a hand cursor. A left release
 * inside it opens url_ through OpenWithDesktop and then emits clicked.
 */
#include "LinkLabel.h"

#include <QMouseEvent>

#include "DesktopServices.h"

LinkLabel::LinkLabel(const QString& caption, const QUrl& url, QWidget* parent) : QLabel(caption, parent), url_(url)
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    setPalette(blue);
    underline();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Releasing the button outside the label cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // A desktop without a browser leaves the click without effect: nothing to
    // tell the user that would help.
    OpenWithDesktop(url_);
    emit clicked();
}

void LinkLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        underline();
}

void LinkLabel::underline()
{
    // Without this guard, setFont would raise another FontChange and the label would underline
    // itself again endlessly.
    if (font().underline())
        return;
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
}
