/*
 * Keeps the replaceable opener in a function-local static. OpenWithDesktop calls it when one is
 * set, and QDesktopServices otherwise.
 */
#include "DesktopServices.h"

#include <QDesktopServices>

namespace {
DesktopOpener& opener()
{
    static DesktopOpener current;
    return current;
}
}  // namespace

bool OpenWithDesktop(const QUrl& url)
{
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

DesktopOpener SetDesktopOpener(DesktopOpener replacement)
{
    DesktopOpener previous = opener();
    opener() = std::move(replacement);
    return previous;
}
