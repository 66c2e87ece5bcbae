#pragma once
#include <QUrl>
#include <functional>

// Opening a file or link with the handler the desktop has registered for it
// (xdg-open on Linux). Tests install an opener of their own to see what would
// be opened without starting anything.

using DesktopOpener = std::function<bool(const QUrl&)>;

// Hands the URL to the desktop's handler; answers whether it was accepted.
bool OpenWithDesktop(const QUrl& url);

// Replaces the opener (tests); an empty function restores the desktop's.
// Answers the opener that was in place.
DesktopOpener SetDesktopOpener(DesktopOpener opener);
