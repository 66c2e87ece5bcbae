/*
 * Routes every modal showing through one replaceable runner kept in a function-local static,
 * falling back to exec() when it is empty.
 */
#include "ModalWindows.h"

namespace {
ModalRunner& runner()
{
    static ModalRunner current;
    return current;
}
}  // namespace

int ShowModal(QDialog& window)
{
    if (runner())
        return runner()(window);
    return window.exec();
}

ModalRunner SetModalRunner(ModalRunner replacement)
{
    ModalRunner previous = runner();
    runner() = std::move(replacement);
    return previous;
}
