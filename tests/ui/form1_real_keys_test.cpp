// SPDX-License-Identifier: GPL-3.0-or-later
// The window's keys as a real keyboard gives them, on a real X server: the
// keys that open a closed box's list start from the entry the box shows, the
// first key in the open list is never lost, and typing changes nothing.
// Run under Xvfb by the test run itself.

#include "user_actions.h"
#include "window_fixture.h"
#include "x_keyboard.h"

#include <QAbstractItemView>
#include <QTest>

namespace romwire::test {
namespace {

class RealKeysTest : public WindowTest {
protected:
    void SetUp() override { ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "these tests need an X server"; }

    // Opens a 27C010 image, chooses its chip and gives pin 6's box, which
    // shows "A6", the keyboard focus.
    void FocusPin6()
    {
        Open(WriteImage("prg.bin", 131072));
        ChooseChip();
        ClickIntoTextField(AddressBox(5));
        ASSERT_TRUE(AddressBox(5).hasFocus());
    }

    bool WaitForList(PickComboBox& box, bool open)
    {
        return QTest::qWaitFor([&] { return ListIsOpen(box) == open; }, 5000);
    }

    XKeyboard keyboard;
};

TEST_F(RealKeysTest, KeysOnTheClosedBoxOpenItsListOverTheShownEntryAndTheNextKeyMovesOn)
{
    FocusPin6();
    struct Opening {
        const char* Key;
        bool Alt;
    };
    for (const Opening opening : {Opening{"Down", false}, Opening{"Up", false}, Opening{"Page_Down", false},
                                  Opening{"Page_Up", false}, Opening{"F4", false}, Opening{"Down", true}}) {
        SCOPED_TRACE(std::string(opening.Alt ? "Alt+" : "") + opening.Key);
        PickComboBox& box = AddressBox(5);
        ChooseChip(); // pin 6 shows "A6" again
        ClickIntoTextField(box);

        keyboard.Tap(opening.Key, opening.Alt);

        ASSERT_TRUE(WaitForList(box, true));
        EXPECT_EQ(box.view()->currentIndex().row(), 6);
        EXPECT_EQ(box.Text(), "A6");
        keyboard.Tap("Down");
        EXPECT_EQ(box.view()->currentIndex().row(), 7);
        keyboard.Tap("Return");
        ASSERT_TRUE(WaitForList(box, false));
        EXPECT_EQ(box.Text(), "A7");
        // Pin 6 is native line A6; its column now takes CPU line A7's.
        EXPECT_EQ(RemappedAddressColumn(window->Session(), 6), AddressColumn(window->Session(), 7));
    }
}

TEST_F(RealKeysTest, TheFirstKeyInAListOverATextOfNoEntryIsNotLost)
{
    Open(WriteImage("prg.bin", 131072));
    ClickIntoTextField(ChipBox());
    ASSERT_EQ(ChipBox().Text(), "Target Chip");

    keyboard.Tap("F4");
    ASSERT_TRUE(WaitForList(ChipBox(), true));
    EXPECT_FALSE(ChipBox().view()->currentIndex().isValid());
    keyboard.Tap("End");
    keyboard.Tap("Return");

    ASSERT_TRUE(WaitForList(ChipBox(), false));
    EXPECT_EQ(ChipBox().Text(), "27C010  128KB");
    EXPECT_TRUE(SaveButton().isEnabled()) << "the chip was chosen";
}

TEST_F(RealKeysTest, TypingIntoABoxChangesNothing)
{
    FocusPin6();
    const std::vector<std::string> controls = DescribeControls(*window);
    const SessionState session = Snapshot(window->Session());

    for (const char* key : {"a", "3", "BackSpace", "Delete", "Return", "Home", "End"})
        keyboard.Tap(key);

    EXPECT_FALSE(ListIsOpen(AddressBox(5)));
    EXPECT_EQ(AddressBox(5).Text(), "A6");
    EXPECT_EQ(DescribeControls(*window), controls);
    EXPECT_TRUE(Snapshot(window->Session()) == session);
}

} // namespace
} // namespace romwire::test
