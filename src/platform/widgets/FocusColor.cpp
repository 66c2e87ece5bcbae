#include "FocusColor.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
// The colours a control had before it was coloured.
const char* const kSavedPalette = "korvFocusColorSaved";

bool isInputControl(QObject* object)
{
    return qobject_cast<QLineEdit*>(object) || qobject_cast<QAbstractSpinBox*>(object) ||
           qobject_cast<QComboBox*>(object) || qobject_cast<QTextEdit*>(object) ||
           qobject_cast<QPlainTextEdit*>(object);
}
}  // namespace

FocusColor::FocusColor(const QColor& color, QObject* parent) : QObject(parent), color_(color)
{
    qApp->installEventFilter(this);
}

FocusColor::~FocusColor()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool FocusColor::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::FocusIn || type == QEvent::FocusOut) && isInputControl(watched)) {
        auto* control = static_cast<QWidget*>(watched);
        const QVariant saved = control->property(kSavedPalette);
        if (type == QEvent::FocusIn && !saved.isValid()) {
            // The palette as the control had it: a control without colours
            // of its own gets an unresolved palette back and inherits again.
            control->setProperty(kSavedPalette, QVariant::fromValue(control->palette()));
            QPalette coloured = control->palette();
            coloured.setColor(QPalette::Base, color_);
            coloured.setColor(QPalette::Button, color_);  // drop-down lists draw on the button colour
            control->setPalette(coloured);
        } else if (type == QEvent::FocusOut && saved.isValid()) {
            control->setPalette(saved.value<QPalette>());
            control->setProperty(kSavedPalette, QVariant());
        }
    }
    return QObject::eventFilter(watched, event);
}
