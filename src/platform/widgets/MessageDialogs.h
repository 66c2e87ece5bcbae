#pragma once
#include <QString>
#include <functional>

// The one way the program shows a message box. Every message goes through
// ShowMessageBox; tests replace the presenter to see what would be shown.

enum class MessageIcon { None, Information, Warning, Error, Question };

enum MessageButton {
    MbOk = 0x1,
    MbCancel = 0x2,
    MbYes = 0x4,
    MbNo = 0x8,
};

struct MessageRequest {
    QString text;  // as the program wrote it (CR and CR LF kept)
    QString caption;
    MessageIcon icon = MessageIcon::None;
    int buttons = MbOk;
};

using MessagePresenter = std::function<int(const MessageRequest&)>;

// Shows a message box with the caption, icon and buttons; answers the button
// pressed (one of MessageButton).
int ShowMessageBox(const QString& text, const QString& caption, MessageIcon icon = MessageIcon::None,
                   int buttons = MbOk);

// The platform's simple message dialog: the application title as caption,
// no icon, an OK button.
void ShowMessage(const QString& text);

// Replaces the presenter (tests); an empty function restores the real dialog.
// Answers the presenter that was in place.
MessagePresenter SetMessagePresenter(MessagePresenter presenter);

// Turns CR LF and lone CR into the line feeds a Qt label shows as line breaks.
QString MessageDisplayText(const QString& text);
