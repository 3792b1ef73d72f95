// SPDX-License-Identifier: GPL-3.0-or-later
// The window as it starts: every control where it was designed, with its
// name, text, entries and enabled state; "Open" the only control that takes
// input.

#include "user_actions.h"
#include "window_fixture.h"

#include <QLineEdit>
#include <QTest>

#include <map>

namespace romwire::test {
namespace {

using LayoutTest = WindowTest;

// The box beside each pin, as the package drawing names them.
const std::map<int, QString> BoxOfPin = {
    {1, "Combo2(0)"},   {2, "Combo2(1)"},   {3, "Combo2(2)"},   {4, "Combo2(3)"},   {5, "Combo2(4)"},
    {6, "Combo2(5)"},   {7, "Combo2(6)"},   {8, "Combo2(7)"},   {9, "Combo2(8)"},   {10, "Combo2(9)"},
    {11, "Combo2(10)"}, {12, "Combo2(11)"}, {13, "Combo3(0)"},  {14, "Combo3(1)"},  {15, "Combo3(2)"},
    {16, "Combo4"},     {17, "Combo3(3)"},  {18, "Combo3(4)"},  {19, "Combo3(5)"},  {20, "Combo3(6)"},
    {21, "Combo3(7)"},  {22, "Combo5"},     {23, "Combo2(12)"}, {24, "Combo6"},     {25, "Combo2(13)"},
    {26, "Combo2(14)"}, {27, "Combo2(15)"}, {28, "Combo2(16)"}, {29, "Combo2(17)"}, {30, "Combo2(18)"},
    {31, "Combo2(19)"}, {32, "Combo7"},
};

// With the minimum and maximum equal to the size, neither a user nor a layout can stretch or
// shrink the window.
TEST_F(LayoutTest, ClientAreaIsFixedAt329By441Pixels)
{
    EXPECT_EQ(window->size(), QSize(329, 441));
    EXPECT_EQ(window->minimumSize(), QSize(329, 441));
    EXPECT_EQ(window->maximumSize(), QSize(329, 441));
    EXPECT_EQ(window->objectName(), "Form1");
}

TEST_F(LayoutTest, EveryPinHasItsBoxAndTwoDigitLabelInItsRow)
{
    for (const auto& [pin, boxName] : BoxOfPin) {
        SCOPED_TRACE("pin " + std::to_string(pin));
        // Pins 1 to 16 run down the left side and 17 to 32 back up the right, as on a DIP package.
        // So pin 16 gives row 15 and so does pin 17 (32 - 17), while pins 1 and 32 share row 0.
        const bool left = pin <= 16;
        const int row = left ? pin - 1 : 32 - pin;
        // Rows are 24 pixels apart and a box is 21 high, which leaves a gap of 3. Pin 9 is in row
        // 8, so its top is 32 + 24 * 8 = 224.
        const int top = 32 + 24 * row;
        const PickComboBox& box = Box(boxName);
        const QLabel* label = window->findChild<QLabel*>(QStringLiteral("Label1(%1)").arg(pin));
        // The label is dereferenced below, so a missing one has to end the test here.
        ASSERT_NE(label, nullptr);

        EXPECT_EQ(box.geometry(), QRect(left ? 24 : 256, top, 49, 21));
        EXPECT_EQ(label->geometry(), QRect(left ? 88 : 224, top, 17, 17));
        // The number is padded with a zero to two digits, so pin 9 reads "09" and pin 12 stays
        // "12".
        EXPECT_EQ(label->text(), QStringLiteral("%1").arg(pin, 2, 10, QLatin1Char('0')));
        // Alignment is a set of flags; only the left bit is tested, and the vertical alignment is
        // left open.
        EXPECT_TRUE(label->alignment() & Qt::AlignLeft);
    }
    // Literal values for the four corner pins and one padded label, so that a slip in the formulas
    // above cannot hide.
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Label1(9)"))->text(), "09");
    EXPECT_EQ(Box("Combo2(0)").y(), 32);
    EXPECT_EQ(Box("Combo7").y(), 32);
    EXPECT_EQ(Box("Combo4").y(), 392);
    EXPECT_EQ(Box("Combo3(3)").y(), 392);
}

TEST_F(LayoutTest, ControlsInsideTheBodyStandWhereDesigned)
{
    // Each rectangle is x, y, width, height, relative to the control's parent. "Shape2" and
    // "Label2" start at the same point, so they overlap by design.
    const std::map<QString, QRect> designed = {
        {"Shape1", {80, 24, 169, 393}},      {"Shape2", {136, 0, 57, 57}},   {"Label2", {136, 0, 57, 25}},
        {"Command1", {128, 160, 73, 25}},    {"Combo1", {112, 208, 105, 21}}, {"Command2", {128, 248, 73, 25}},
        {"Label3", {136, 352, 57, 17}},      {"ProgressBar1", {112, 376, 105, 25}},
    };
    for (const auto& [name, rect] : designed) {
        const QWidget* control = window->findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        EXPECT_EQ(control->geometry(), rect) << name.toStdString();
    }
}

TEST_F(LayoutTest, StartStateShowsTheDesignedTextsEntriesAndStates)
{
    // An empty text beside a full list means that the entries are there from the start but none is
    // picked.
    for (int slot = 0; slot < 20; ++slot) {
        EXPECT_EQ(AddressBox(slot).Text(), "") << slot;
        EXPECT_EQ(Entries(AddressBox(slot)), LineTexts('A', 20)) << slot;
        EXPECT_FALSE(AddressBox(slot).isEnabled()) << slot;
    }
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(DataBox(slot).Text(), "") << slot;
        EXPECT_EQ(Entries(DataBox(slot)), LineTexts('D', 8)) << slot;
        EXPECT_FALSE(DataBox(slot).isEnabled()) << slot;
    }
    // These four pins show a text though their lists are empty, so there is nothing in them to
    // pick.
    const std::map<QString, QString> fixed = {{"Combo4", "GND"}, {"Combo5", "/CE"}, {"Combo6", "/OE"}, {"Combo7", "VCC"}};
    for (const auto& [name, text] : fixed) {
        EXPECT_EQ(Box(name).Text(), text);
        EXPECT_EQ(Box(name).ListCount(), 0);
        EXPECT_FALSE(Box(name).isEnabled());
    }
    // The text is a caption, not an entry, as the list is still empty.
    EXPECT_EQ(ChipBox().Text(), "Target Chip");
    EXPECT_EQ(ChipBox().ListCount(), 0);
    EXPECT_FALSE(ChipBox().isEnabled());
    EXPECT_EQ(OpenButton().text(), "Open");
    EXPECT_TRUE(OpenButton().isEnabled());
    EXPECT_EQ(SaveButton().text(), "Save");
    EXPECT_FALSE(SaveButton().isEnabled());
    // Either property could let Enter press a button that does not have the focus.
    EXPECT_FALSE(OpenButton().isDefault() || OpenButton().autoDefault() || SaveButton().isDefault()
                 || SaveButton().autoDefault());
    EXPECT_EQ(StatusLabel().text(), "");
    EXPECT_TRUE(StatusLabel().alignment() & Qt::AlignHCenter);
    EXPECT_EQ(ProgressBar().value(), 0);
    EXPECT_EQ(ProgressBar().minimum(), 0);
    EXPECT_EQ(ProgressBar().maximum(), 100);
    EXPECT_EQ(ProgressBar().orientation(), Qt::Horizontal);
}

TEST_F(LayoutTest, OpenIsTheOnlyControlThatTakesInputAtStart)
{
    std::vector<QString> takingInput;
    // The search is recursive, so the parts inside a combo box are looked at too; a part of a
    // disabled box counts as disabled with it.
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus)
            takingInput.push_back(widget->objectName());
    EXPECT_EQ(takingInput, std::vector<QString>{"Command1"});

    // The properties alone do not prove that input is ignored, so real clicks are tried on
    // disabled controls as well.
    ClickArrow(AddressBox(5));
    ClickArrow(ChipBox());
    // The line edit is a widget of its own inside the box, so it is clicked directly.
    QTest::mouseClick(Box("Combo4").lineEdit(), Qt::LeftButton);
    ClickButton(SaveButton());
    EXPECT_FALSE(ListIsOpen(AddressBox(5)) || ListIsOpen(ChipBox()));
    EXPECT_TRUE(dialogs->SaveQuestions.empty());
}

TEST_F(LayoutTest, GivingTheWindowAnotherSizeLeavesEveryControlWhereItWas)
{
    const std::vector<std::string> before = DescribeControls(*window);

    // The fixed limits still hold here, so this request is clamped to 329 by 441.
    window->resize(600, 700);
    // The limits must go before the next resize, or it would be clamped like the first. At 500 by
    // 300 the window is then wider but lower than designed, which tries both directions.
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->resize(500, 300);
    // Layout requests are posted events; they have to be delivered before the controls are
    // compared.
    QCoreApplication::processEvents();

    EXPECT_EQ(DescribeControls(*window), before);
}

TEST_F(LayoutTest, NoControlSetsAColourOrAFontOfItsOwn)
{
    // Only direct children are checked, since the inner parts of a control may get a palette or
    // font from Qt itself. Qt sets these attributes when a widget is given its own palette or
    // font, not when it inherits one.
    for (const QWidget* widget : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        EXPECT_FALSE(widget->testAttribute(Qt::WA_SetPalette)) << widget->objectName().toStdString();
        EXPECT_FALSE(widget->testAttribute(Qt::WA_SetFont)) << widget->objectName().toStdString();
    }
}

} // namespace
} // namespace romwire::test
