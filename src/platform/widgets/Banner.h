#pragma once
#include <QFrame>

class QLabel;
class QToolButton;

// A coloured strip across the top of a window: a picture across its width,
// an empty picture slot at the right and, at the far right, a flat close
// button with a hand cursor whose glyph lights up under the mouse.
class Banner : public QFrame {
public:
    Banner(const QColor& color, int height, QWidget* parent = nullptr);

    // The picture area takes the width the other two leave; the picture
    // sits at its left, on the strip's colour.
    QLabel* picture() const { return picture_; }
    QLabel* rightPicture() const { return right_; }
    QToolButton* closeButton() const { return close_; }

private:
    QLabel* picture_;
    QLabel* right_;
    QToolButton* close_;
};
