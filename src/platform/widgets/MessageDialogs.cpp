#include "MessageDialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

#include "process/ConsoleText.h"

namespace {
MessagePresenter& presenter()
{
    static MessagePresenter current;
    return current;
}

// The width a window needs for its caption to show whole in the title bar.
// The window manager draws the title, in a font we cannot ask for: the
// title-bar font made bold stands for it, and the frame's window icon and
// three buttons take about two text lines each.
int captionWidth(const QString& caption)
{
    QFont title = QApplication::font("QMdiSubWindowTitleBar");
    title.setBold(true);
    const QFontMetrics metrics(title);
    return metrics.horizontalAdvance(caption) + 4 * 2 * metrics.height();
}

// Qt sizes a message box for its text and only roughly for its caption; an
// empty row as wide as the caption needs keeps the box from being narrower,
// up to the width of the screen.
void fitCaption(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    int width = captionWidth(box.windowTitle());
    if (const QScreen* screen = box.screen())
        width = qMin(width, screen->availableGeometry().width());
    grid->addItem(new QSpacerItem(width - grid->contentsMargins().left() - grid->contentsMargins().right(), 0,
                                  QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

int showWithQt(const MessageRequest& request)
{
    QMessageBox box;
    box.setWindowTitle(request.caption);
    box.setText(MessageDisplayText(request.text));
    switch (request.icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    QMessageBox::StandardButtons buttons;
    if (request.buttons & MbOk)
        buttons |= QMessageBox::Ok;
    if (request.buttons & MbCancel)
        buttons |= QMessageBox::Cancel;
    if (request.buttons & MbYes)
        buttons |= QMessageBox::Yes;
    if (request.buttons & MbNo)
        buttons |= QMessageBox::No;
    box.setStandardButtons(buttons ? buttons : QMessageBox::Ok);
    fitCaption(box);  // last: setting the icon or the text lays the box out anew
    switch (box.exec()) {
    case QMessageBox::Cancel: return MbCancel;
    case QMessageBox::Yes: return MbYes;
    case QMessageBox::No: return MbNo;
    default: return MbOk;
    }
}
}  // namespace

QString MessageDisplayText(const QString& text)
{
    return WithLineFeeds(text);
}

int ShowMessageBox(const QString& text, const QString& caption, MessageIcon icon, int buttons)
{
    const MessageRequest request{text, caption, icon, buttons};
    if (presenter())
        return presenter()(request);
    return showWithQt(request);
}

void ShowMessage(const QString& text)
{
    ShowMessageBox(text, QApplication::applicationName(), MessageIcon::None, MbOk);
}

MessagePresenter SetMessagePresenter(MessagePresenter replacement)
{
    MessagePresenter previous = presenter();
    presenter() = std::move(replacement);
    return previous;
}
