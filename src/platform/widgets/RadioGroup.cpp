#include "RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this))
{
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked)
            return;
        setTabStop(button(id));
        if (id != index_)
            emit itemIndexChanged(index_ = id);
    });
    layOut();
}

void RadioGroup::setItems(const QStringList& items)
{
    setItemIndex(-1);
    qDeleteAll(buttons_);
    buttons_.clear();
    for (const QString& item : items) {
        auto* button = new QRadioButton(item, this);
        group_->addButton(button, int(buttons_.size()));
        buttons_.append(button);
    }
    setTabStop(buttons_.value(0));
    takeTabPlace();
    layOut();
}

void RadioGroup::setColumns(int columns)
{
    columns_ = qMax(1, columns);
    layOut();
}

int RadioGroup::itemIndex() const
{
    return group_->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (QRadioButton* chosen = button(index)) {
        chosen->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = group_->checkedButton()) {
        // An exclusive group keeps one button checked; clearing takes a pause.
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
    if (index_ != -1)
        emit itemIndexChanged(index_ = -1);
}

QRadioButton* RadioGroup::button(int index) const
{
    return buttons_.value(index, nullptr);
}

void RadioGroup::layOut()
{
    // The layout is rebuilt from scratch so no stretch of an earlier column
    // count is left behind.
    delete layout();
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < buttons_.size(); ++i)
        grid->addWidget(buttons_[i], i / columns_, i % columns_);
    for (int column = 0; column < columns_; ++column)
        grid->setColumnStretch(column, 1);
}

void RadioGroup::takeTabPlace()
{
    // Buttons made after the window's other controls would be last in its
    // tab order; they go where the group was made instead. Qt only orders
    // widgets that take focus, so the group box does for a moment.
    const Qt::FocusPolicy own = focusPolicy();
    setFocusPolicy(Qt::TabFocus);
    QWidget* previous = this;
    for (QRadioButton* button : buttons_) {
        setTabOrder(previous, button);
        previous = button;
    }
    setFocusPolicy(own);
}

void RadioGroup::setTabStop(QRadioButton* stop)
{
    // Tab stops at the chosen button, or at the first while none is chosen;
    // a button that gets the focus takes the stop over by itself.
    for (QRadioButton* button : buttons_)
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}
