#pragma once
#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A group box of mutually exclusive radio buttons laid out in columns, with an
// item index. The arrow keys move the choice within the group, and the group
// is one stop of the tab order.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent = nullptr);

    void setItems(const QStringList& items);  // replaces the buttons; none chosen
    void setColumns(int columns);             // default 1; items fill the columns left to right then down
    int itemIndex() const;                    // -1 when none is chosen
    void setItemIndex(int index);             // -1 (or an index out of range) clears
    QRadioButton* button(int index) const;    // nullptr out of range

signals:
    void itemIndexChanged(int index);

private:
    void layOut();
    void takeTabPlace();
    void setTabStop(QRadioButton* stop);

    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
    int columns_ = 1;
    int index_ = -1;  // as last announced
};
