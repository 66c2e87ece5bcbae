/*
 * Places top-level windows on the screen they sit on, or on the primary screen when they have none
 * yet. Centring moves the frame's centre to the available area's centre, while maximising first
 * sets the available area as geometry and then adds the maximised state.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
const QScreen* screenOf(const QWidget& window)
{
    const QScreen* screen = window.screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}
}  // namespace

void CenterOnScreen(QWidget& window)
{
    if (const QScreen* screen = screenOf(window)) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

void MaximizeOnScreen(QWidget& window)
{
    if (const QScreen* screen = screenOf(window))
        window.setGeometry(screen->availableGeometry());
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
}
