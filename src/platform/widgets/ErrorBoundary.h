#pragma once
// The error boundary of the event handlers. Qt must never see an exception
// cross its event loop, so every handler that may fail runs through
// RunGuarded: an exception is caught there, the clean-up runs, and the user
// gets the platform's default error message.

#include <QString>
#include <exception>
#include <functional>

// Thrown after the program has told the user why it cannot go on: the event
// loop ends with `exitCode` and nothing more is shown.
class ApplicationExit : public std::exception {
public:
    explicit ApplicationExit(int exitCode = 1) : exitCode_(exitCode) {}
    int exitCode() const { return exitCode_; }
    const char* what() const noexcept override { return "program terminated"; }

private:
    int exitCode_;
};

// The text the default error message shows for an exception (what() is
// UTF-8 throughout the program).
QString ExceptionMessage(const std::exception& error);

// Shows the default error message: the application's title as caption, the
// error icon, the text and an OK button.
void ShowErrorMessage(const QString& text);

// Runs `handler`. When it throws, `cleanup` runs (if given) and then:
// an ApplicationExit ends the application's event loops with its code (also
// when raised before the main loop starts); any other exception is shown by
// the default error message, or, once a signal asked the program to end,
// ends the event loops with the signal's exit code. Answers true when the
// handler ran to its end.
bool RunGuarded(const std::function<void()>& handler, const std::function<void()>& cleanup = {});
