// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader learns of the window, read through Qt's accessibility
// interfaces: every box, label, button and the progress bar says what it is,
// and a box or label gives the text it shows as its value.

#include "user_actions.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QAccessibleValueInterface>

namespace romwire::test {
namespace {

using AccessibilityTest = WindowTest;

// Qt keeps the returned interface in its own cache and owns it, so callers use the reference and
// delete nothing. A control without an interface throws with its object name, which fails the test
// there instead of dereferencing null.
QAccessibleInterface& Accessible(QWidget& control)
{
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(&control);
    if (!found)
        throw std::runtime_error(control.objectName().toStdString() + " has no accessible interface");
    return *found;
}

TEST_F(AccessibilityTest, EveryControlIsAnnouncedByWhatItIsWithItsShownTextAsValue)
{
    // The order matters: the load puts the chip in the chip box, choosing it fills the pin boxes,
    // and the pick then moves slot 5 away from its default A6. Its row below expects "A3", so a
    // value that stayed at the default text would show up.
    Open(WriteImage("prg.bin", 131072));
    ChooseChip();
    PickWithMouse(AddressBox(5), 3);

    struct Row {
        QString Control;
        QAccessible::Role Role;
        QString Name;
        QString Value;
    };
    // Slots are not pin numbers. Slot 11 of Combo2 is pin 12 but slot 12 is pin 23, and Combo3
    // runs from pin 13 to pin 21 around pin 16, which is Combo4. Pins with a fixed function, such
    // as "NC" on pin 30, are read out like the others.
    const std::vector<Row> rows = {
        {"Combo1", QAccessible::ComboBox, "Target chip", "27C010  128KB"},
        {"Combo2(0)", QAccessible::ComboBox, "Pin 1", "VPP"},
        {"Combo2(5)", QAccessible::ComboBox, "Pin 6", "A3"},
        {"Combo2(11)", QAccessible::ComboBox, "Pin 12", "A0"},
        {"Combo2(12)", QAccessible::ComboBox, "Pin 23", "A10"},
        {"Combo2(18)", QAccessible::ComboBox, "Pin 30", "NC"},
        {"Combo2(19)", QAccessible::ComboBox, "Pin 31", "/PGM"},
        {"Combo3(0)", QAccessible::ComboBox, "Pin 13", "D0"},
        {"Combo3(7)", QAccessible::ComboBox, "Pin 21", "D7"},
        {"Combo4", QAccessible::ComboBox, "Pin 16", "GND"},
        {"Combo5", QAccessible::ComboBox, "Pin 22", "/CE"},
        {"Combo6", QAccessible::ComboBox, "Pin 24", "/OE"},
        {"Combo7", QAccessible::ComboBox, "Pin 32", "VCC"},
        {"Label1(1)", QAccessible::StaticText, "Pin 1 number", "01"},
        {"Label1(32)", QAccessible::StaticText, "Pin 32 number", "32"},
        {"Label2", QAccessible::StaticText, "Notch", ""},
        {"Label3", QAccessible::StaticText, "Status", ""},
        {"Command1", QAccessible::Button, "Open", ""},
        {"Command2", QAccessible::Button, "Save", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Control.toStdString());
        QWidget* control = window->findChild<QWidget*>(row.Control);
        // The next line dereferences the pointer, so a missing control has to end the test here.
        ASSERT_NE(control, nullptr);
        QAccessibleInterface& accessible = Accessible(*control);
        EXPECT_EQ(accessible.role(), row.Role);
        EXPECT_EQ(accessible.text(QAccessible::Name), row.Name);
        EXPECT_EQ(accessible.text(QAccessible::Value), row.Value);
    }

    // The bar's position is a number behind the value interface; it stands at 100 once a load has
    // finished.
    QAccessibleInterface& bar = Accessible(ProgressBar());
    EXPECT_EQ(bar.role(), QAccessible::ProgressBar);
    EXPECT_EQ(bar.text(QAccessible::Name), "Progress");
    ASSERT_NE(bar.valueInterface(), nullptr);
    EXPECT_EQ(bar.valueInterface()->currentValue().toInt(), 100);
}

TEST_F(AccessibilityTest, EveryPinBoxIsNamedAfterItsPinAndValuesFollowTheShownTexts)
{
    // Counting the matches catches a missing name as well as one used twice. The search also meets
    // the chip box, whose name "Target chip" matches no pin.
    for (int pin = 1; pin <= 32; ++pin) {
        const QString name = QStringLiteral("Pin %1").arg(pin);
        int named = 0;
        for (PickComboBox* box : window->findChildren<PickComboBox*>())
            named += Accessible(*box).text(QAccessible::Name) == name;
        EXPECT_EQ(named, 1) << name.toStdString();
    }

    // The signal arrives while Open is still running, so the handler reads the status in mid-load.
    // "Loading" as the first entry shows that the text is set before the progress first moves.
    std::vector<QString> statusWhileLoading;
    QObject::connect(&ProgressBar(), &QProgressBar::valueChanged, window.get(), [&] {
        statusWhileLoading.push_back(Accessible(StatusLabel()).text(QAccessible::Value));
    });
    Open(WriteImage("prg.bin", 131072));
    ASSERT_FALSE(statusWhileLoading.empty());
    EXPECT_EQ(statusWhileLoading.front(), "Loading");
    EXPECT_EQ(Accessible(StatusLabel()).text(QAccessible::Value), "");
    ChooseChip();
    EXPECT_EQ(Accessible(AddressBox(11)).text(QAccessible::Value), "A0");
    PickWithKeyboard(AddressBox(11), 5);
    EXPECT_EQ(Accessible(AddressBox(11)).text(QAccessible::Value), "A5");
}

} // namespace
} // namespace romwire::test
