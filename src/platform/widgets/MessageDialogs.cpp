#include "MessageDialogs.h"

#include <QApplication>
#include <QMessageBox>

#include "process/ConsoleText.h"

namespace {
MessagePresenter& presenter()
{
    static MessagePresenter current;
    return current;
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
