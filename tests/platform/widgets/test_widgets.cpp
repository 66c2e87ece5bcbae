// The date edit, the radio group and the link label, driven through keys and
// mouse clicks as a user would.

#include <gtest/gtest.h>
#include <QApplication>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "support/QStringPrinter.h"
#include "support/Seams.h"
#include "widgets/DateEdit.h"
#include "widgets/DesktopServices.h"
#include "widgets/FocusColor.h"
#include "widgets/LinkLabel.h"
#include "widgets/RadioGroup.h"

namespace {

// A shown, active window holding a line edit, the widget under test and a
// button, in that tab order.
template <class Widget>
class Window {
public:
    // The widget's own arguments come first and the window last, so Widget needs a constructor
    // taking its arguments followed by a QWidget parent.
    template <class... Args>
    explicit Window(Args&&... args)
        : before(new QLineEdit(&window)),
          widget(new Widget(std::forward<Args>(args)..., &window)),
          after(new QPushButton(QStringLiteral("OK"), &window))
    {
        // The layout only places the widgets; the tab order comes from the order the children were
        // created, which is the member order below.
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(widget);
        layout->addWidget(after);
    }
    void show()
    {
        window.show();
        // Focus and key events only reach widgets of the active window, so setFocus and hasFocus
        // in the tests need this call.
        QApplication::setActiveWindow(&window);
    }

    // Declared before the three pointers so it is built before they are created with it as parent;
    // it deletes them when it goes.
    QWidget window;
    QLineEdit* before;
    Widget* widget;
    QPushButton* after;
};

// Clicks a day from the 15th on of the calendar's shown month.
void clickDay(QCalendarWidget* calendar, int day)
{
    // A day below 15 could also be one of the next month's days in the last rows, so the search
    // below could click the wrong cell.
    ASSERT_GE(day, 15);
    auto* view = calendar->findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    const QString text = QString::number(day);
    // Row 0 holds the day names and row 1 may end the month before; from row 2
    // on, such a day is only the shown month's.
    for (int row = 2; row < view->model()->rowCount(); ++row)
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QModelIndex cell = view->model()->index(row, column);
            if (cell.data().toString() == text) {
                // The view takes mouse input on its viewport, so the click goes there, at the
                // cell's centre in viewport coordinates.
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
                return;
            }
        }
    // FAIL only leaves this helper; the calling test goes on and fails its own checks too.
    FAIL() << "day " << day << " not in the calendar";
}

// The field keeps a dd/MM/yyyy mask: each typed digit fills the next slot, and slots not reached
// stay 0, as in "0107" giving 01/07/0000.
TEST(DateEdit, TypedDigitsFillTheMaskAndOnlyRealDatesHaveADate)
{
    struct Case {
        const char* typed;
        const char* shown;
        QDate date;
    };
    // "01072" fills the year's first digit, giving 2000, a real year, so the date exists even
    // though the year was not typed whole.
    const Case cases[] = {
        {"", "00/00/0000", QDate()},
        {"01072014", "01/07/2014", QDate(2014, 7, 1)},
        {"0x1/07-2a014", "01/07/2014", QDate(2014, 7, 1)},  // only digits are taken
        {"31122013", "31/12/2013", QDate(2013, 12, 31)},
        {"29022016", "29/02/2016", QDate(2016, 2, 29)},
        {"31022014", "31/02/2014", QDate()},
        {"29022014", "29/02/2014", QDate()},
        {"0107", "01/07/0000", QDate()},             // half typed
        {"01072", "01/07/2000", QDate(2000, 7, 1)},  // the date is what the field shows
        {"10", "10/00/0000", QDate()},
        {"01132014", "01/13/2014", QDate()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh edit per case, so no digits carry over from the case before.
        DateEdit edit;
        QTest::keyClicks(edit.lineEdit(), QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(edit.date(), c.date);
        // isEmpty follows the date, not the text: "31/02/2014" has digits in every slot but no
        // date, so it counts as empty.
        EXPECT_EQ(edit.isEmpty(), !c.date.isValid());
    }
}

TEST(DateEdit, SetDateAndClearRoundTripWhateverTheMachineLocale)
{
    // The machine locale is saved to be restored; en_US is set so the test shows the text stays
    // dd/MM/yyyy whatever the default locale.
    const QLocale machine;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    DateEdit edit;
    QSignalSpy changes(&edit, &DateEdit::dateChanged);

    edit.setDate(QDate(2014, 9, 30));
    EXPECT_EQ(edit.text(), QStringLiteral("30/09/2014"));
    EXPECT_EQ(edit.date(), QDate(2014, 9, 30));
    // Setting the same date again emits nothing, so the spy holds four changes: the set, the
    // clear, the new date and the clearing set.
    edit.setDate(QDate(2014, 9, 30));  // the same date again: no change
    edit.clear();
    EXPECT_EQ(edit.text(), QStringLiteral("00/00/0000"));
    EXPECT_TRUE(edit.isEmpty());
    edit.setDate(QDate(2014, 1, 1));
    edit.setDate(QDate());  // clears
    EXPECT_EQ(edit.text(), QStringLiteral("00/00/0000"));

    // Restored before the ASSERT below, which would return early and leave the default locale
    // changed.
    QLocale::setDefault(machine);
    const QList<QDate> expected = {QDate(2014, 9, 30), QDate(), QDate(2014, 1, 1), QDate()};
    ASSERT_EQ(changes.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(changes[i][0].toDate(), expected[i]) << i;

    // Typing announces the date the text shows at each key.
    QTest::keyClicks(edit.lineEdit(), QStringLiteral("01072014"));
    EXPECT_EQ(changes.last()[0].toDate(), QDate(2014, 7, 1));
    // Backspace takes away the last digit and the mask puts 0 back in its slot: 2014 becomes 2010,
    // a real date, and that date is announced.
    QTest::keyClick(edit.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("01/07/2010"));
    EXPECT_EQ(changes.last()[0].toDate(), QDate(2010, 7, 1));
    QTest::keyClick(edit.lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(edit.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("01/07/2000"));
    // The fourth Backspace leaves year 0000, which is no date, so an invalid date is announced.
    QTest::keyClick(edit.lineEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(changes.last()[0].toDate().isValid());
}

TEST(DateEdit, IsOneTabStopWithTheFocusInTheTextAndColouredThere)
{
    const QColor green(192, 220, 192);
    // While this object lives, the test expects the focused line edit's Base colour to turn green
    // and to lose it when the focus leaves.
    FocusColor colouring(green);
    Window<DateEdit> window;
    window.show();
    DateEdit* edit = window.widget;
    // The drop-down button takes no focus, so Tab goes from the text straight to the next widget.
    EXPECT_EQ(edit->dropDownButton()->focusPolicy(), Qt::NoFocus);

    edit->setFocus();
    EXPECT_TRUE(edit->lineEdit()->hasFocus());
    EXPECT_EQ(edit->lineEdit()->palette().color(QPalette::Base), green);
    // Keys go to whatever has focus, showing that focusing the edit put the focus in its line
    // edit.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("05062014"));
    EXPECT_EQ(edit->date(), QDate(2014, 6, 5));

    window.before->setFocus();
    EXPECT_NE(edit->lineEdit()->palette().color(QPalette::Base), green);
    QTest::keyClick(window.before, Qt::Key_Tab);
    EXPECT_TRUE(edit->lineEdit()->hasFocus());
    QTest::keyClick(edit->lineEdit(), Qt::Key_Tab);
    EXPECT_TRUE(window.after->hasFocus());
}

TEST(DateEdit, CalendarOpensUnderTheFieldOnItsDateInPortuguese)
{
    Window<DateEdit> window;
    window.show();
    DateEdit* edit = window.widget;
    EXPECT_FALSE(edit->isCalendarShown());

    QTest::mouseClick(edit->dropDownButton(), Qt::LeftButton);
    ASSERT_TRUE(edit->isCalendarShown());
    // With the field empty the calendar opens on today's date.
    EXPECT_EQ(edit->calendar()->selectedDate(), QDate::currentDate());  // empty field: today
    const QWidget* popup = edit->calendar()->window();
    // Under the field, give or take the frame margins the test platform adds.
    const QPoint offset = popup->geometry().topLeft() - edit->mapToGlobal(QPoint(0, edit->height()));
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
    QTest::keyClick(edit->calendar(), Qt::Key_Escape);
    EXPECT_FALSE(edit->isCalendarShown());

    edit->setDate(QDate(2014, 7, 1));
    // Alt+Down and F4 each open the calendar on the field's date; the popup is hidden directly
    // after each so the next key starts closed.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Down, Qt::AltModifier}, {Qt::Key_F4, Qt::NoModifier}}) {
        edit->setFocus();
        QTest::keyClick(edit->lineEdit(), key, modifiers);
        ASSERT_TRUE(edit->isCalendarShown()) << key;
        EXPECT_EQ(edit->calendar()->selectedDate(), QDate(2014, 7, 1));
        const auto* month = edit->calendar()->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        ASSERT_NE(month, nullptr);
        // The month button names the month in Portuguese, whatever the default locale.
        EXPECT_EQ(month->text(), QStringLiteral("julho"));
        edit->calendar()->window()->hide();
    }
    QTest::keyClick(edit->lineEdit(), Qt::Key_Down);  // without Alt: not a drop-down key
    EXPECT_FALSE(edit->isCalendarShown());
}

TEST(DateEdit, PickingADateSetsItAndEscapeLeavesTheField)
{
    Window<DateEdit> window;
    window.show();
    DateEdit* edit = window.widget;
    edit->setDate(QDate(2014, 7, 1));
    // Created after setDate, so only the picks below are counted.
    QSignalSpy changes(edit, &DateEdit::dateChanged);

    // Escape after moving in the calendar: nothing taken.
    edit->showCalendar();
    QWidget* view = edit->calendar()->findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    // Right moves the selection to 2 July; Escape then drops it and the field keeps 1 July.
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(edit->isCalendarShown());
    EXPECT_EQ(edit->text(), QStringLiteral("01/07/2014"));
    EXPECT_TRUE(changes.isEmpty());

    // Enter takes the date moved to.
    edit->showCalendar();
    // Down moves a week, from 1 July to 8 July, and Enter takes that date.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Enter);
    EXPECT_FALSE(edit->isCalendarShown());
    EXPECT_EQ(edit->text(), QStringLiteral("08/07/2014"));
    EXPECT_TRUE(edit->lineEdit()->hasFocus());

    // A click on a day takes it.
    window.after->setFocus();
    edit->showCalendar();
    clickDay(edit->calendar(), 25);
    EXPECT_FALSE(edit->isCalendarShown());
    EXPECT_EQ(edit->date(), QDate(2014, 7, 25));
    EXPECT_TRUE(edit->lineEdit()->hasFocus());
    // Two changes: 8 July by Enter and 25 July by the click; Escape added none.
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[1][0].toDate(), QDate(2014, 7, 25));
}

// Names "item 0" to "item count-1", for groups whose texts do not matter.
QStringList items(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("item %1").arg(i);
    return list;
}

TEST(RadioGroup, ItemIndexFollowsClicksAndSettersAndAnnouncesChanges)
{
    RadioGroup group;
    QSignalSpy changes(&group, &RadioGroup::itemIndexChanged);
    group.setItems({QStringLiteral("R$1"), QStringLiteral("R$1000")});
    EXPECT_EQ(group.itemIndex(), -1);
    EXPECT_EQ(group.button(1)->text(), QStringLiteral("R$1000"));
    // An index past the last button answers nullptr.
    EXPECT_EQ(group.button(2), nullptr);

    group.setItemIndex(0);
    EXPECT_TRUE(group.button(0)->isChecked());
    group.button(1)->click();
    EXPECT_EQ(group.itemIndex(), 1);
    EXPECT_FALSE(group.button(0)->isChecked());
    group.setItemIndex(1);  // unchanged: not announced
    group.setItemIndex(-1);
    EXPECT_EQ(group.itemIndex(), -1);
    EXPECT_FALSE(group.button(1)->isChecked());

    group.setItemIndex(0);
    // setItems replaces the buttons: the old ones go, three new ones are children, and the choice
    // resets to -1.
    group.setItems(items(3));  // new buttons, none chosen
    EXPECT_EQ(group.itemIndex(), -1);
    EXPECT_EQ(group.button(0)->text(), QStringLiteral("item 0"));
    EXPECT_EQ(group.findChildren<QRadioButton*>().size(), 3);

    // Traced: setItemIndex(0) gives 0, the click gives 1, setItemIndex(-1) gives -1,
    // setItemIndex(0) gives 0, and setItems gives -1; setItemIndex(1) while at 1 adds nothing.
    const QList<int> expected = {0, 1, -1, 0, -1};
    ASSERT_EQ(changes.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(changes[i][0].toInt(), expected[i]) << i;
}

TEST(RadioGroup, ItemsFillTheColumnsLeftToRightThenDown)
{
    RadioGroup group;
    group.setItems(items(5));
    group.setColumns(2);
    group.resize(300, 200);
    group.show();
    // With 5 items in 2 columns the rows are 0 1, 2 3 and 4 alone.
    auto at = [&](int i) { return group.button(i)->geometry().topLeft(); };
    EXPECT_EQ(at(1).y(), at(0).y());
    EXPECT_GT(at(1).x(), at(0).x());
    EXPECT_EQ(at(2).x(), at(0).x());
    EXPECT_GT(at(2).y(), at(0).y());
    EXPECT_EQ(at(3).x(), at(1).x());
    // Item 4 sits one row step below item 2, the same step as from row one to row two, so rows are
    // evenly spaced.
    EXPECT_EQ(at(4).y(), at(2).y() + (at(2).y() - at(0).y()));

    group.setColumns(1);
    // Lets the changed layout be applied to the shown group before the positions are read.
    QApplication::processEvents();
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(at(i).x(), at(0).x()) << i;
        EXPECT_GT(at(i).y(), at(i - 1).y()) << i;
    }
}

TEST(RadioGroup, ArrowsMoveTheChoiceAndTheGroupIsOneTabStop)
{
    Window<RadioGroup> window;
    RadioGroup* group = window.widget;
    group->setItems(items(4));
    group->setColumns(2);
    window.show();

    // Nothing chosen yet: Tab enters on the first button and leaves after it.
    window.before->setFocus();
    QTest::keyClick(window.before, Qt::Key_Tab);
    EXPECT_TRUE(group->button(0)->hasFocus());
    QTest::keyClick(group->button(0), Qt::Key_Tab);
    EXPECT_TRUE(window.after->hasFocus());

    group->setItemIndex(0);
    group->button(0)->setFocus();
    struct Step {
        Qt::Key key;
        int chosen;
    };
    // In the 2×2 grid, 0 goes Right to 1, Down to 3, Left to 2 and Up back to 0; each arrow both
    // chooses and focuses the button.
    for (const Step& step :
         {Step{Qt::Key_Right, 1}, Step{Qt::Key_Down, 3}, Step{Qt::Key_Left, 2}, Step{Qt::Key_Up, 0}}) {
        // Sent to the focus widget because the focus moves with each step.
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(group->itemIndex(), step.chosen) << step.key;
        EXPECT_TRUE(group->button(step.chosen)->hasFocus()) << step.key;
    }

    // Chosen the fourth: Tab and Shift+Tab stop on it only.
    group->setItemIndex(3);
    window.before->setFocus();
    QTest::keyClick(window.before, Qt::Key_Tab);
    EXPECT_TRUE(group->button(3)->hasFocus());
    QTest::keyClick(group->button(3), Qt::Key_Tab);
    EXPECT_TRUE(window.after->hasFocus());
    // Shift+Tab from the button after the group lands on the chosen button, not on the group's
    // last one.
    QTest::keyClick(window.after, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(group->button(3)->hasFocus());
}

// Records what the link label hands to the desktop.
class OpenedUrls {
public:
    // Replaces the desktop opener with one that records each address and reports `accepted`; the
    // opener it replaces is kept to be put back.
    explicit OpenedUrls(bool accepted)
    {
        // The lambda refers to this object, so it is only valid while this object lives; the
        // destructor restores the earlier opener first.
        previous_ = SetDesktopOpener([this, accepted](const QUrl& url) {
            opened << url;
            return accepted;
        });
    }
    ~OpenedUrls() { SetDesktopOpener(previous_); }

    QList<QUrl> opened;

private:
    DesktopOpener previous_;
};

TEST(LinkLabel, LeftClickInsideOpensTheAddressEvenWithoutABrowser)
{
    const QUrl address(
        QStringLiteral("https://example.org/sites/default/files/demonstrativos_-_ensino_-_versao_2012.xls"));
    // Run once with the opener reporting success and once with it reporting failure; both must
    // behave the same.
    for (bool accepted : {true, false}) {
        SCOPED_TRACE(accepted);
        MessageRecorder messages;
        OpenedUrls urls(accepted);
        LinkLabel label(QStringLiteral("Clique aqui"), address);
        label.resize(200, 20);
        label.show();
        QSignalSpy clicks(&label, &LinkLabel::clicked);

        // A right click and a left click released at x 250, past the label's 200 width, open
        // nothing.
        QTest::mouseClick(&label, Qt::RightButton);
        QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(250, 10));  // released outside
        EXPECT_TRUE(urls.opened.isEmpty());
        QTest::mouseClick(&label, Qt::LeftButton);
        EXPECT_EQ(urls.opened, QList<QUrl>{address});
        EXPECT_EQ(clicks.size(), 1);
        // No message box even when the opener reported failure.
        EXPECT_TRUE(messages.shown.empty());
    }
}

TEST(LinkLabel, StaysBlueAndUnderlinedUnderTheCallersFont)
{
    OpenedUrls urls(true);
    LinkLabel label(QStringLiteral("<b>[Versão 2011-2]</b>"), QUrl(QStringLiteral("https://example.org/a.xls")));
    // The font is set after construction, yet the label stays underlined at the caller's size.
    label.setFont(QFont(QStringLiteral("Tahoma"), 9));
    EXPECT_TRUE(label.font().underline());
    EXPECT_EQ(label.font().pointSize(), 9);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    // Plain text, so the tags show literally instead of making bold text.
    EXPECT_EQ(label.textFormat(), Qt::PlainText);  // shown as written

    // setUrl replaces the address: the click opens the new one only.
    label.setUrl(QUrl(QStringLiteral("https://example.org/b.xls")));
    label.resize(200, 20);
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(urls.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/b.xls"))});
}

}  // namespace
