// The real message box (no presenter replaced): how wide it is shown.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QStyle>
#include <QTimer>

#include "widgets/MessageDialogs.h"

namespace {

// Shows a message box as the program does and answers its width while it is
// on the screen; the box is closed then.
int ShownWidth(const QString& text, const QString& caption)
{
    int width = -1;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (box && box->isVisible()) {
                width = box->width();
                closer.stop();
                box->done(QMessageBox::Ok);
            }
        }
    });
    closer.start();
    ShowMessageBox(text, caption, MessageIcon::None, MbOk);
    return width;
}

}  // namespace

// A short text under a long caption: the box is as wide as the caption's
// text in the bold title-bar font, plus at least the frame's three buttons
// (each a title bar high), so the window manager shows the caption whole.
TEST(MessageBox, IsWideEnoughForItsCaption)
{
    QFont title = QApplication::font("QMdiSubWindowTitleBar");
    title.setBold(true);
    const int buttons = 3 * QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    for (const QString& caption :
         {QStringLiteral("Ririvo Vurudo (Reviv iv Idadov Uraziv)"),
          QStringLiteral("Derezi za Vavade - {Plano de Contas Audesp}"), QStringLiteral("Atenção")}) {
        const int width = ShownWidth(QStringLiteral("Informe a data."), caption);
        EXPECT_GE(width, QFontMetrics(title).horizontalAdvance(caption) + buttons) << caption.toStdString();
    }
    // A long text still sets the width where it needs more.
    const QString line(60, QLatin1Char('x'));
    EXPECT_GE(ShownWidth(line, QStringLiteral("Atenção")), QFontMetrics(QApplication::font()).horizontalAdvance(line));
}
