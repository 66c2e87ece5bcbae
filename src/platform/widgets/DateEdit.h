#pragma once
#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QFrame;
class QLineEdit;
class QToolButton;

// A date field with a drop-down calendar: dd/MM/yyyy typed over a mask, shown as
// "00/00/0000" when empty. The date is what the field shows: a text that is not a
// real date (empty, "31/02/2014", "10/00/0000") has no date.
//
// The field is the widget's focus: focusing the DateEdit puts the caret in the
// text, and the drop-down button takes no tab focus. Alt+Down or F4 in the field
// and the button open the calendar; a click or Enter on a day takes it, Escape
// leaves the field as it was. The calendar names months and days in Brazilian
// Portuguese and the text is dd/MM/yyyy whatever the machine's locale.
class DateEdit : public QWidget {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    QDate date() const;            // invalid when the field holds no real date
    bool isEmpty() const;          // !date().isValid()
    bool isBlank() const;          // shows "00/00/0000": no text that may be a date
    void setDate(const QDate& d);  // invalid date: clears
    void clear();                  // shows "00/00/0000"
    QString text() const;          // exactly what the field shows

    QLineEdit* lineEdit() const { return lineEdit_; }
    QToolButton* dropDownButton() const { return button_; }
    QCalendarWidget* calendar() const { return calendar_; }
    bool isCalendarShown() const;

public slots:
    // Pops the calendar up under the field, on the field's date (today when empty).
    void showCalendar();

signals:
    void dateChanged(const QDate& date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTextChanged();
    void pick(const QDate& date);

    QLineEdit* lineEdit_;
    QToolButton* button_;
    QFrame* popup_;
    QCalendarWidget* calendar_;
    QDate date_;  // the date of the text, as last announced
};
