/*
 * Implements the masked date field. The date is always parsed back from what the line edit
 * displays, and a text change emits dateChanged only when it changes that parsed date. The
 * drop-down is a Qt::Popup frame holding the calendar. The button, Alt+Down or F4 opens it through
 * showCalendar. A click on a day, or its activation, goes to pick, which hides the popup, writes
 * the date and gives focus back to the text.
 */
#include "DateEdit.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The same format writes dates in setDate and parses them in date(), so a date that is set reads
// back unchanged.
const QString kFormat = QStringLiteral("dd/MM/yyyy");

// Digits only; '0' is the blank character, so an empty or half-typed field
// shows zeros where nothing was typed ("00/00/0000", "01/07/0000").
const QString kMask = QStringLiteral("99/99/9999;0");
}  // namespace

DateEdit::DateEdit(QWidget* parent)
    : QWidget(parent),
      lineEdit_(new QLineEdit(this)),
      button_(new QToolButton(this)),
      popup_(new QFrame(this, Qt::Popup)),
      calendar_(new QCalendarWidget(popup_))
{
    lineEdit_->setInputMask(kMask);
    lineEdit_->installEventFilter(this);
    setFocusPolicy(lineEdit_->focusPolicy());
    setFocusProxy(lineEdit_);
    setSizePolicy(lineEdit_->sizePolicy());

    button_->setArrowType(Qt::DownArrow);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(lineEdit_);
    layout->addWidget(button_);

    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    calendar_->setLocale(brazil);
    calendar_->setFirstDayOfWeek(brazil.firstDayOfWeek());
    popup_->setFrameShape(QFrame::Box);
    // A click on the button while the calendar is up only closes it.
    popup_->setAttribute(Qt::WA_NoMouseReplay);
    auto* popupLayout = new QVBoxLayout(popup_);
    popupLayout->setContentsMargins(1, 1, 1, 1);
    popupLayout->addWidget(calendar_);

    connect(lineEdit_, &QLineEdit::textChanged, this, &DateEdit::onTextChanged);
    connect(button_, &QToolButton::clicked, this, &DateEdit::showCalendar);
    connect(calendar_, &QCalendarWidget::clicked, this, &DateEdit::pick);
    connect(calendar_, &QCalendarWidget::activated, this, &DateEdit::pick);
}

QDate DateEdit::date() const
{
    // The parse fails for any text that is not a real day, e.g. "31/02/2014" or "00/00/0000", and
    // then gives an invalid date.
    return QDate::fromString(text(), kFormat);
}

bool DateEdit::isEmpty() const
{
    return !date().isValid();
}

bool DateEdit::isBlank() const
{
    // Only the fully blank mask counts: "01/07/0000" is neither blank nor a date.
    return text() == QLatin1String("00/00/0000");
}

void DateEdit::setDate(const QDate& d)
{
    if (d.isValid())
        lineEdit_->setText(d.toString(kFormat));
    else
        clear();
}

void DateEdit::clear()
{
    lineEdit_->clear();
}

QString DateEdit::text() const
{
    // The line edit's text() drops the blank zeros; the display keeps them.
    return lineEdit_->displayText();
}

bool DateEdit::isCalendarShown() const
{
    return popup_->isVisible();
}

void DateEdit::showCalendar()
{
    calendar_->setSelectedDate(isEmpty() ? QDate::currentDate() : date());
    popup_->adjustSize();
    // The popup's top-left corner goes to the bottom-left corner of the field, in screen
    // coordinates.
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* screen = this->screen()) {
        // Above the field when there is no room below it.
        const QRect room = screen->availableGeometry();
        if (at.y() + popup_->height() > room.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - popup_->height());
        // Clamping keeps the popup on screen: with room 0..1919 and a 300-pixel popup, x 1800
        // becomes 1619. The qMax keeps the upper bound at or above the lower one when the popup is
        // wider than the screen, which puts it at the left edge.
        at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() - popup_->width())));
    }
    popup_->move(at);
    popup_->show();
    // The calendar takes focus so that arrow keys, Enter and Escape act on the days.
    calendar_->setFocus(Qt::PopupFocusReason);
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must match exactly: Shift+Alt+Down or Alt+F4 does not open the calendar.
        const bool altDown = key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier;
        const bool f4 = key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier;
        if (altDown || f4) {
            showCalendar();
            // The key is consumed, so the line edit never sees it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DateEdit::onTextChanged()
{
    const QDate now = date();
    // Invalid dates compare equal, so edits that pass from one non-date to another, such as
    // partial typing, emit nothing.
    if (now == date_)
        return;
    date_ = now;
    emit dateChanged(now);
}

void DateEdit::pick(const QDate& date)
{
    popup_->hide();
    // setDate changes the text, so dateChanged is emitted through onTextChanged.
    setDate(date);
    lineEdit_->setFocus(Qt::PopupFocusReason);
}
