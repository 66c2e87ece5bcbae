#pragma once
#include <QColor>
#include <QObject>

// Colours the background of the input control (line edits, spin and date
// boxes, combo boxes, text editors) that has the keyboard focus, in every
// window of the application, and gives the control its own colours back
// when the focus leaves. Fonts are left alone. Active while the object lives.
class FocusColor : public QObject {
public:
    explicit FocusColor(const QColor& color, QObject* parent = nullptr);
    ~FocusColor() override;

    QColor color() const { return color_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QColor color_;
};
