/*
 * Builds the coloured top strip. The constructor fills the frame with the given colour at a fixed
 * height and lays out, from left to right, a stretching picture label, a 74-pixel right label and
 * a close button. The button's two-state icon is drawn by closeGlyph.
 */
#include "Banner.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {
// The close glyph: a cross on a rounded square, dim at rest and bright
// under the mouse.
QPixmap closeGlyph(const QColor& square, const QColor& cross)
{
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(square);
    // The 20-pixel square sits 1 pixel in from each edge, leaving a transparent margin inside the
    // 22-pixel icon.
    painter.drawRoundedRect(QRectF(1, 1, 20, 20), 4, 4);
    painter.setPen(QPen(cross, 2.4, Qt::SolidLine, Qt::RoundCap));
    // Both strokes run from 7 to 15, so the cross is centred at 11, the middle of the pixmap.
    painter.drawLine(QPointF(7, 7), QPointF(15, 15));
    painter.drawLine(QPointF(15, 7), QPointF(7, 15));
    return pixmap;
}
}  // namespace

Banner::Banner(const QColor& color, int height, QWidget* parent)
    : QFrame(parent), picture_(new QLabel(this)), right_(new QLabel(this)), close_(new QToolButton(this))
{
    setFixedHeight(height);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
    setAutoFillBackground(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 6, 0);
    layout->setSpacing(0);
    // A label holding a pixmap would otherwise require its pixmap's width as a minimum; with this,
    // a picture wider than the strip is clipped instead of widening the strip.
    picture_->setMinimumWidth(1);
    picture_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(picture_, 1);
    right_->setFixedWidth(74);
    layout->addWidget(right_);

    QIcon glyph;
    // At rest, the square is a darker shade of the strip colour; under the mouse, the auto-raised
    // button shows the Active pixmap, which is red with a white cross.
    glyph.addPixmap(closeGlyph(color.darker(140), QColor(220, 235, 235)), QIcon::Normal);
    glyph.addPixmap(closeGlyph(QColor(200, 40, 40), Qt::white), QIcon::Active);
    close_->setIcon(glyph);
    close_->setIconSize(QSize(22, 22));
    close_->setAutoRaise(true);
    close_->setCursor(Qt::PointingHandCursor);
    close_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(close_, 0, Qt::AlignVCenter);
}
