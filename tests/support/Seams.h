#pragma once
// Test doubles for the seams of the platform: messages and modal windows
// are recorded (or driven) instead of waiting for a person.

#include <functional>
#include <vector>

#include "widgets/MessageDialogs.h"
#include "widgets/ModalWindows.h"

// Records every message box instead of showing it and answers it with
// `answer`; `onShow` (when set) runs as each message is shown, to look at the
// program's state at that moment.
class MessageRecorder {
public:
    MessageRecorder()
    {
        previous_ = SetMessagePresenter([this](const MessageRequest& request) {
            shown.push_back(request);
            if (onShow)
                onShow(request);
            return answer;
        });
    }
    ~MessageRecorder() { SetMessagePresenter(previous_); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<MessageRequest> shown;
    std::function<void(const MessageRequest&)> onShow;
    int answer = MbOk;

private:
    MessagePresenter previous_;
};

// Runs `drive` in place of a modal loop for every window shown modally while
// it lives; `drive` answers the window's result.
class ModalDriver {
public:
    explicit ModalDriver(ModalRunner drive) { previous_ = SetModalRunner(std::move(drive)); }
    ~ModalDriver() { SetModalRunner(previous_); }
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

private:
    ModalRunner previous_;
};
