/*
 * Builds the outlook-style bar. Each GroupBarGroup is a caption label above a body widget, and it
 * watches its caption's mouse releases to emit captionClicked. GroupBar stacks its groups in a
 * vertical layout above a trailing stretch and keeps them in groups_. In onCaptionClicked, it
 * decides which groups open or close.
 */
#include "GroupBar.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
void fillBackground(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // Without auto-fill, the Window colour of the palette would not be painted behind the widget.
    widget->setAutoFillBackground(true);
}
}  // namespace

GroupBarGroup::GroupBarGroup(const QString& caption, QWidget* parent)
    : QFrame(parent), caption_(new QLabel(caption, this)), body_(new QWidget(this)), bodyLayout_(new QVBoxLayout(body_))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    caption_->setContentsMargins(6, 3, 6, 3);
    caption_->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so the group filters the caption's events itself.
    caption_->installEventFilter(this);
    layout->addWidget(caption_);
    layout->addWidget(body_);
    bodyLayout_->setContentsMargins(4, 6, 4, 6);
    bodyLayout_->setSpacing(4);
    bodyLayout_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
}

void GroupBarGroup::addWidget(QWidget* widget)
{
    bodyLayout_->addWidget(widget, 0, Qt::AlignHCenter);
}

bool GroupBarGroup::isOpen() const
{
    // isHidden reports the body's own state, which stays correct while the bar itself is not
    // shown, unlike isVisible.
    return !body_->isHidden();
}

void GroupBarGroup::setOpen(bool open)
{
    body_->setHidden(!open);
}

void GroupBarGroup::setCaptionColors(const QColor& text, const QColor& background)
{
    QPalette palette = caption_->palette();
    palette.setColor(QPalette::WindowText, text);
    caption_->setPalette(palette);
    fillBackground(caption_, background);
}

void GroupBarGroup::setGroupColor(const QColor& color)
{
    fillBackground(body_, color);
}

bool GroupBarGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == caption_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        emit captionClicked(this);
    return QFrame::eventFilter(watched, event);
}

GroupBar::GroupBar(QWidget* parent) : QFrame(parent), layout_(new QVBoxLayout(this))
{
    layout_->setSpacing(4);
    // The trailing stretch keeps the groups packed at the top.
    layout_->addStretch(1);
}

GroupBarGroup* GroupBar::addGroup(const QString& caption)
{
    auto* group = new GroupBarGroup(caption, this);
    // The group is inserted in front of the stretch: with two groups, the layout holds three
    // items, and the new group goes to index 2.
    layout_->insertWidget(layout_->count() - 1, group);
    groups_.append(group);
    connect(group, &GroupBarGroup::captionClicked, this, &GroupBar::onCaptionClicked);
    return group;
}

void GroupBar::setBarColor(const QColor& color)
{
    fillBackground(this, color);
}

void GroupBar::setGroupBorder(int pixels)
{
    // The same value serves as outer margin and as spacing, so the border around each group is
    // even.
    layout_->setContentsMargins(pixels, pixels, pixels, pixels);
    layout_->setSpacing(pixels);
}

void GroupBar::onCaptionClicked(GroupBarGroup* group)
{
    // Clicking an open group closes it only when it may close; otherwise, nothing changes.
    if (group->isOpen()) {
        if (group->canClose())
            group->setOpen(false);
        return;
    }
    // Groups that may not close stay open, so several groups can be open even in exclusive mode.
    if (exclusive_)
        for (GroupBarGroup* other : groups_)
            if (other != group && other->canClose())
                other->setOpen(false);
    group->setOpen(true);
}
