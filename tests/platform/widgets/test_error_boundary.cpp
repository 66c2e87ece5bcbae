// The error boundary of the event handlers and the group bar.

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <stdexcept>

#include "support/Seams.h"
#include "widgets/ErrorBoundary.h"
#include "widgets/GroupBar.h"

namespace {

// Checks RunGuarded's contract: it answers true and never calls the cleanup when the body returns,
// and answers false, runs the cleanup and then shows one error message when the body throws.
TEST(ErrorBoundary, FailingHandlerCleansUpThenShowsTheDefaultErrorMessage)
{
    MessageRecorder messages;
    QStringList order;
    // Recording the message into the same list as the cleanup lambda lets the test see that
    // cleanup comes before the message box.
    messages.onShow = [&](const MessageRequest&) { order << QStringLiteral("message"); };

    EXPECT_TRUE(RunGuarded([&] { order << QStringLiteral("ran"); }, [&] { order << QStringLiteral("cleanup"); }));
    EXPECT_EQ(order, QStringList{QStringLiteral("ran")});
    EXPECT_TRUE(messages.shown.empty());

    order.clear();
    // A non-ASCII text checks that the exception's bytes reach the box as UTF-8, accents and curly
    // quotes intact.
    EXPECT_FALSE(RunGuarded([] { throw std::runtime_error("Não foi possível: “conexão” perdida"); },
                            [&] { order << QStringLiteral("cleanup"); }));
    EXPECT_EQ(order, (QStringList{QStringLiteral("cleanup"), QStringLiteral("message")}));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QString::fromUtf8("Não foi possível: “conexão” perdida"));
    EXPECT_EQ(messages.shown[0].caption, QApplication::applicationName());
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.shown[0].buttons, int(MbOk));

    // A thrown value of no exception class still fails the call and still shows a message; its
    // text is not checked here.
    EXPECT_FALSE(RunGuarded([] { throw 42; }));  // not even an exception class
    EXPECT_EQ(messages.shown.size(), 2u);
}

// An ApplicationExit carries an exit code that becomes what QApplication::exec returns, and it
// shows no message.
TEST(ErrorBoundary, ApplicationExitEndsTheEventLoopsSilently)
{
    MessageRecorder messages;
    // Raised inside a running loop, a nested modal loop included.
    QTimer::singleShot(0, [] {
        QEventLoop modal;
        // Thrown from inside the nested modal loop: exec answering 7 shows that both the modal
        // loop and the main loop end.
        QTimer::singleShot(0, [] { RunGuarded([] { throw ApplicationExit(7); }); });
        modal.exec();
    });
    EXPECT_EQ(QApplication::exec(), 7);

    // Raised before the main loop starts: the loop ends as soon as it runs.
    EXPECT_FALSE(RunGuarded([] { throw ApplicationExit(3); }));
    EXPECT_EQ(QApplication::exec(), 3);
    EXPECT_TRUE(messages.shown.empty());
}

TEST(GroupBar, ExclusiveGroupsOpenOneAtATime)
{
    GroupBar bar;
    GroupBarGroup* first = bar.addGroup(QStringLiteral("Ensino"));
    GroupBarGroup* second = bar.addGroup(QStringLiteral("Outros"));
    second->setOpen(false);
    bar.show();
    const auto clickCaption = [](GroupBarGroup* group) {
        // Only a release is sent, at a point inside the caption label; the group reacts to it
        // without a matching press.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(group->captionLabel(), &release);
    };
    clickCaption(second);
    EXPECT_TRUE(second->isOpen());
    EXPECT_FALSE(first->isOpen());

    // A group that cannot close still opens on a click and still closes the other exclusive group.
    first->setCanClose(false);
    clickCaption(first);
    EXPECT_TRUE(first->isOpen());
    EXPECT_FALSE(second->isOpen());
    clickCaption(first);  // a group that cannot be closed stays open
    EXPECT_TRUE(first->isOpen());
}

}  // namespace
