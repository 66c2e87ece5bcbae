#pragma once
#include <QColor>
#include <QFrame>
#include <QList>

class QLabel;
class QVBoxLayout;

// One group of a GroupBar: a caption strip and a body holding the group's
// buttons. A click on the caption opens the group (and closes it again when
// the group may be closed).
class GroupBarGroup : public QFrame {
    Q_OBJECT
public:
    GroupBarGroup(const QString& caption, QWidget* parent = nullptr);

    QLabel* captionLabel() const { return caption_; }
    QWidget* body() const { return body_; }
    void addWidget(QWidget* widget);  // below the ones already there, centred

    bool isOpen() const;
    void setOpen(bool open);
    bool canClose() const { return canClose_; }
    void setCanClose(bool canClose) { canClose_ = canClose; }

    // Caption strip: text and background colours; body: background colour.
    void setCaptionColors(const QColor& text, const QColor& background);
    void setGroupColor(const QColor& color);

signals:
    void captionClicked(GroupBarGroup* group);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* caption_;
    QWidget* body_;
    QVBoxLayout* bodyLayout_;
    bool canClose_ = true;
};

// A vertical bar of groups, in the manner of an outlook bar. In exclusive
// mode opening one group closes the others.
class GroupBar : public QFrame {
    Q_OBJECT
public:
    explicit GroupBar(QWidget* parent = nullptr);

    GroupBarGroup* addGroup(const QString& caption);
    const QList<GroupBarGroup*>& groups() const { return groups_; }

    void setExclusive(bool exclusive) { exclusive_ = exclusive; }
    bool exclusive() const { return exclusive_; }
    void setBarColor(const QColor& color);  // around and between the groups
    void setGroupBorder(int pixels);        // space around each group

private:
    void onCaptionClicked(GroupBarGroup* group);

    QVBoxLayout* layout_;
    QList<GroupBarGroup*> groups_;
    bool exclusive_ = true;
};
