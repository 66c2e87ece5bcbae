#pragma once
// The one way the program shows a window modally. Tests replace the runner
// to drive the window without a person (show it, press its buttons, answer).

#include <QDialog>
#include <functional>

using ModalRunner = std::function<int(QDialog&)>;

// Shows the window modally and answers its result (QDialog::exec unless a
// test replaced the runner).
int ShowModal(QDialog& window);

// Replaces the runner (tests); an empty function restores exec(). Answers
// the runner that was in place.
ModalRunner SetModalRunner(ModalRunner runner);
