// SPDX-License-Identifier: GPL-3.0-or-later
// The pick box on its own: only a pick in its open list is a Click, none of
// the ways in which Qt's editable combo box changes its entry or its list
// without one gets through, its text field takes no typing, and the keys
// that open the list start from the entry the box shows.

#include "pick_combo_box.h"
#include "user_actions.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace romwire::test {
namespace {

// Two boxes side by side in a shown, active window, each holding "A0" to
// "A16" like an address-pin box set up for a 27C010.
class PickComboBoxTest : public ::testing::Test {
protected:
    static constexpr int EntryCount = 17;

    PickComboBoxTest() : box(&host), other(&host), clicks(&box, &PickComboBox::Click)
    {
        host.resize(200, 60);
        box.setGeometry(10, 10, 49, 21);
        other.setGeometry(100, 10, 49, 21);
        for (PickComboBox* b : {&box, &other})
            for (int line = 0; line < EntryCount; ++line)
                b->AddItem(QStringLiteral("A%1").arg(line));
        host.show();
        host.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
    }

    // The state after the window set a box's default text: Qt's current entry
    // ("A0", from adding to an empty list) is not the one shown.
    void ShowDefault(const QString& text)
    {
        box.SetText(text);
        ASSERT_EQ(box.currentIndex(), 0);
    }

    void ExpectNoPick(const QString& shown, int index = 0)
    {
        EXPECT_EQ(clicks.count(), 0);
        EXPECT_EQ(box.ListCount(), EntryCount);
        EXPECT_EQ(box.Text(), shown);
        EXPECT_EQ(box.currentIndex(), index);
    }

    QWidget host;
    PickComboBox box;
    PickComboBox other;
    QSignalSpy clicks;
};

TEST_F(PickComboBoxTest, MousePickInTheListIsAClickAtThatPosition)
{
    ShowDefault(QStringLiteral("A6"));
    int positionDuringClick = -1;
    QObject::connect(&box, &PickComboBox::Click, [&] { positionDuringClick = box.ListIndex(); });

    PickWithMouse(box, 3);

    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(positionDuringClick, 3);
    EXPECT_EQ(box.Text(), "A3");
    EXPECT_FALSE(ListIsOpen(box));
}

TEST_F(PickComboBoxTest, TextsWiderThanTheBoxShowTheirStart)
{
    box.SetText(QStringLiteral("27C080  1024KB"));
    EXPECT_EQ(box.lineEdit()->cursorPosition(), 0);
    box.AddItem(QStringLiteral("27C080  1024KB"));
    PickWithMouse(box, EntryCount);
    EXPECT_EQ(box.Text(), QStringLiteral("27C080  1024KB"));
    EXPECT_EQ(box.lineEdit()->cursorPosition(), 0);

    // Neither the keys nor a click at the end of the field scroll it.
    PressKey(box, Qt::Key_End);
    PressKey(box, Qt::Key_Right);
    QTest::mouseClick(box.lineEdit(), Qt::LeftButton, Qt::NoModifier, box.lineEdit()->rect().bottomRight());
    EXPECT_EQ(box.lineEdit()->cursorPosition(), 0);
    EXPECT_FALSE(box.lineEdit()->hasSelectedText());
}

TEST_F(PickComboBoxTest, KeyboardPickInTheListIsAClickAtThatPosition)
{
    ShowDefault(QStringLiteral("A6"));

    PickWithKeyboard(box, 9);

    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(box.ListIndex(), 9);
    EXPECT_EQ(box.Text(), "A9");
}

TEST_F(PickComboBoxTest, PickingTheCurrentEntryAgainIsAnotherClick)
{
    PickWithMouse(box, 5);
    PickWithMouse(box, 5);
    PickWithKeyboard(box, 5);

    EXPECT_EQ(clicks.count(), 3);
    EXPECT_EQ(box.ListIndex(), 5);
}

TEST_F(PickComboBoxTest, EnterRightAfterOpeningPicksTheShownEntry)
{
    ShowDefault(QStringLiteral("A6"));
    ClickIntoTextField(box);
    PressKey(box, Qt::Key_F4);
    ASSERT_TRUE(ListIsOpen(box));

    PressKey(*box.view(), Qt::Key_Return);

    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(box.ListIndex(), 6);
}

TEST_F(PickComboBoxTest, EnterInAListOpenedOverATextOfNoEntryPicksNothing)
{
    box.SetText(QStringLiteral("VPP"));
    ClickArrow(box);
    ASSERT_TRUE(ListIsOpen(box));

    PressKey(*box.view(), Qt::Key_Return);

    ExpectNoPick(QStringLiteral("VPP"));
}

TEST_F(PickComboBoxTest, TheTextFieldTakesNoTyping)
{
    ShowDefault(QStringLiteral("A6"));
    QApplication::clipboard()->setText(QStringLiteral("A3"));
    ClickIntoTextField(box);

    Type(box, QStringLiteral("X9"));
    PressKey(box, Qt::Key_Return);
    PressKey(box, Qt::Key_Backspace);
    PressKey(box, Qt::Key_Delete);
    PressKey(box, Qt::Key_V, Qt::ControlModifier);
    Type(box, QStringLiteral("A12"));
    PressKey(box, Qt::Key_Enter);
    ClickIntoTextField(other);

    EXPECT_TRUE(other.hasFocus());
    ExpectNoPick(QStringLiteral("A6"));
}

// A gesture on the closed box over a shown text that names another entry
// than Qt's current one: the user first clicks into the text field of the
// box or of the other box, then makes the gesture, which is no pick.
struct NoPickGesture {
    const char* Name;
    bool IntoTheBox;
    void (*Make)(PickComboBox& box, PickComboBox& other);
};

const NoPickGesture NoPickGestures[] = {
    {"EnterOverAShownTextNamingAnotherEntry", true,
     [](PickComboBox& box, PickComboBox&) { PressKey(box, Qt::Key_Return); }},
    {"TabOverAShownTextNamingAnotherEntry", true,
     [](PickComboBox& box, PickComboBox& other) {
         ASSERT_TRUE(box.hasFocus());
         PressKey(box, Qt::Key_Tab);
         EXPECT_TRUE(other.hasFocus());
     }},
    {"WheelOverTheClosedUnfocusedBox", false,
     [](PickComboBox& box, PickComboBox&) {
         ASSERT_FALSE(box.hasFocus());
         TurnWheelOver(box, -1);
         TurnWheelOver(box, -3);
         TurnWheelOver(box, 2);
     }},
    {"WheelOverTheClosedFocusedBox", true,
     [](PickComboBox& box, PickComboBox&) {
         TurnWheelOver(box, -1);
         TurnWheelOver(box, 1);
         TurnWheelOver(box, 1);
     }},
};

void PrintTo(const NoPickGesture& gesture, std::ostream* out) { *out << gesture.Name; }

class PickComboBoxNoPickTest : public PickComboBoxTest, public ::testing::WithParamInterface<NoPickGesture> {};

TEST_P(PickComboBoxNoPickTest, IsNoPick)
{
    const NoPickGesture& gesture = GetParam();
    ShowDefault(QStringLiteral("A6"));
    ClickIntoTextField(gesture.IntoTheBox ? box : other);

    ASSERT_NO_FATAL_FAILURE(gesture.Make(box, other));

    ExpectNoPick(QStringLiteral("A6"));
}

INSTANTIATE_TEST_SUITE_P(Gestures, PickComboBoxNoPickTest, ::testing::ValuesIn(NoPickGestures),
                         [](const ::testing::TestParamInfo<NoPickGesture>& info) { return info.param.Name; });

struct KeyPress {
    const char* Name;
    int Key;
    Qt::KeyboardModifiers Modifiers;
};

const std::vector<KeyPress> OpeningKeys = {
    {"Down", Qt::Key_Down, Qt::NoModifier},         {"Up", Qt::Key_Up, Qt::NoModifier},
    {"Page Down", Qt::Key_PageDown, Qt::NoModifier}, {"Page Up", Qt::Key_PageUp, Qt::NoModifier},
    {"F4", Qt::Key_F4, Qt::NoModifier},             {"Alt+Down", Qt::Key_Down, Qt::AltModifier},
};

// The key opens the list over the shown entry without stepping the box, and
// the next key moves on from that entry.
TEST_F(PickComboBoxTest, KeysOnTheClosedBoxOpenTheListOverTheShownEntry)
{
    for (const KeyPress& opening : OpeningKeys) {
        SCOPED_TRACE(opening.Name);
        ShowDefault(QStringLiteral("A6"));
        ClickIntoTextField(box);

        PressKey(box, opening.Key, opening.Modifiers);

        ASSERT_TRUE(ListIsOpen(box));
        EXPECT_EQ(box.view()->currentIndex().row(), 6);
        ExpectNoPick(QStringLiteral("A6"));
        PressKey(*box.view(), Qt::Key_Down);
        PressKey(*box.view(), Qt::Key_Return);
        EXPECT_EQ(clicks.count(), 1);
        EXPECT_EQ(box.ListIndex(), 7);
        EXPECT_EQ(box.Text(), "A7");
        clicks.clear();
        box.setCurrentIndex(0);
    }
}

// Over a text that is no entry nothing is highlighted, and the first key
// goes where it would go in any list rather than to the first entry.
TEST_F(PickComboBoxTest, TheFirstKeyInAListWithNothingHighlightedIsNotLost)
{
    struct Case {
        const char* Name;
        int Key;
        int Picked;
    };
    for (const Case c : {Case{"Down", Qt::Key_Down, 0}, Case{"Home", Qt::Key_Home, 0},
                         Case{"Up", Qt::Key_Up, EntryCount - 1}, Case{"End", Qt::Key_End, EntryCount - 1}}) {
        SCOPED_TRACE(c.Name);
        box.SetText(QStringLiteral("VPP"));
        ClickArrow(box);
        ASSERT_TRUE(ListIsOpen(box));
        ASSERT_FALSE(box.view()->currentIndex().isValid());

        PressKey(*box.view(), c.Key);
        PressKey(*box.view(), Qt::Key_Return);

        EXPECT_EQ(clicks.count(), 1);
        EXPECT_EQ(box.ListIndex(), c.Picked);
        clicks.clear();
    }
}

TEST_F(PickComboBoxTest, ClosingTheListWithoutEnterOrAClickIsNoPick)
{
    for (const KeyPress closing : {KeyPress{"F4", Qt::Key_F4, Qt::NoModifier},
                                   KeyPress{"Alt+Down", Qt::Key_Down, Qt::AltModifier},
                                   KeyPress{"Escape", Qt::Key_Escape, Qt::NoModifier}}) {
        ShowDefault(QStringLiteral("A6"));
        ClickIntoTextField(box);
        PressKey(box, Qt::Key_F4);
        ASSERT_TRUE(ListIsOpen(box));
        PressKey(*box.view(), Qt::Key_Down); // highlight "A7"

        PressKey(*box.view(), closing.Key, closing.Modifiers);

        EXPECT_FALSE(ListIsOpen(box)) << closing.Name;
        ExpectNoPick(QStringLiteral("A6"));
    }
}

TEST_F(PickComboBoxTest, ClickOutsideTheOpenListIsNoPick)
{
    ShowDefault(QStringLiteral("A6"));
    ClickArrow(box);
    ASSERT_TRUE(ListIsOpen(box));
    QWidget& popup = *box.view()->window();

    QTest::mouseClick(&popup, Qt::LeftButton, Qt::NoModifier, popup.rect().bottomRight() + QPoint(40, 40));

    EXPECT_FALSE(ListIsOpen(box));
    ExpectNoPick(QStringLiteral("A6"));
}

TEST_F(PickComboBoxTest, ShowsTextsThatAreNoEntryAlsoWithAnEmptyList)
{
    for (const QString& text : {QStringLiteral("VPP"), QStringLiteral("A19"), QStringLiteral("/PGM")}) {
        box.SetText(text);
        EXPECT_EQ(box.Text(), text);
        EXPECT_EQ(box.lineEdit()->text(), text);
    }
    for (int position = box.ListCount() - 1; position >= 0; --position)
        box.RemoveItem(position);
    box.SetText(QStringLiteral("GND"));
    box.setEnabled(false);

    EXPECT_EQ(box.ListCount(), 0);
    EXPECT_EQ(box.Text(), "GND");
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(PickComboBoxTest, AddingAndRemovingEntriesKeepTheShownText)
{
    PickComboBox fresh(&host);
    fresh.SetText(QStringLiteral("Target Chip"));

    fresh.AddItem(QStringLiteral("27C010  128KB"));
    EXPECT_EQ(fresh.Text(), "Target Chip");
    fresh.SetText(QStringLiteral("27C010  128KB"));
    fresh.RemoveItem(0);
    EXPECT_EQ(fresh.Text(), "27C010  128KB");
    fresh.AddItem(QStringLiteral("27C020  256KB"));
    EXPECT_EQ(fresh.Text(), "27C010  128KB");
    EXPECT_EQ(fresh.ListCount(), 1);
    EXPECT_EQ(fresh.itemText(0), "27C020  256KB");
}

TEST_F(PickComboBoxTest, TheWindowsOwnChangesRaiseNoClick)
{
    box.AddItem(QStringLiteral("A17"));
    box.RemoveItem(box.ListCount() - 1);
    box.SetText(QStringLiteral("A3"));
    box.setEnabled(false);
    box.setEnabled(true);
    box.setCurrentIndex(4);

    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(PickComboBoxTest, DisabledBoxOpensNoListAndRaisesNothing)
{
    ShowDefault(QStringLiteral("A6"));
    box.setEnabled(false);

    ClickArrow(box);
    EXPECT_FALSE(ListIsOpen(box));
    TurnWheelOver(box, -1);
    QTest::mouseClick(box.lineEdit(), Qt::LeftButton);
    EXPECT_FALSE(box.hasFocus());

    ExpectNoPick(QStringLiteral("A6"));
}

} // namespace
} // namespace romwire::test
