// SPDX-License-Identifier: GPL-3.0-or-later
// The window's states and what each handler does: Open, the chip chosen,
// the pin boxes and Save, driven through the real controls.

#include "user_actions.h"
#include "window_fixture.h"

#include <QAbstractItemView>
#include <QApplication>

#include <algorithm>
#include <array>
#include <map>

namespace romwire::test {
namespace {

// 131072 bytes, the size that the window tests below expect after the load.
const std::size_t Size27C010 = Datasheet("27C010").Size;

class BehaviourTest : public WindowTest {
protected:
    // Opens a 27C010 image and chooses its chip.
    void SetUp27C010()
    {
        Open(WriteImage("prg.bin", Size27C010));
        ChooseChip();
        // In a helper this assertion returns from the helper alone; the calling test carries on
        // after a failure.
        ASSERT_TRUE(SaveButton().isEnabled());
    }
};

TEST_F(BehaviourTest, CancellingTheOpenDialogChangesNothingAtStartOrWhenSetUp)
{
    // An empty answer in the script stands for a cancelled dialog. The state is compared twice,
    // first in a fresh window with no image and then with a chip set up.
    const std::vector<std::string> start = DescribeControls(*window);
    dialogs->OpenAnswers.push_back(std::nullopt);
    ClickButton(OpenButton());
    EXPECT_EQ(DescribeControls(*window), start);
    EXPECT_EQ(window->Session().ImageSize(), 0);

    SetUp27C010();
    // The pick makes the state differ from the defaults, A3 instead of A6 in slot 5, so that a
    // cancel which reset the boxes or the tables would be noticed.
    PickWithMouse(AddressBox(5), 3);
    const std::vector<std::string> setUp = DescribeControls(*window);
    const SessionState session = Snapshot(window->Session());
    dialogs->OpenAnswers.push_back(std::nullopt);
    ClickButton(OpenButton());
    EXPECT_EQ(DescribeControls(*window), setUp);
    EXPECT_TRUE(Snapshot(window->Session()) == session);
    EXPECT_TRUE(dialogs->Messages.empty());
}

TEST_F(BehaviourTest, OpenDialogStartsInTheProgramsFolderWithOneBinFilterEveryTime)
{
    // One scripted answer for each of the two clicks; the second question must start in the same
    // folder as the first.
    dialogs->OpenAnswers = {std::nullopt, std::nullopt};
    ClickButton(OpenButton());
    ClickButton(OpenButton());

    ASSERT_EQ(dialogs->OpenQuestions.size(), 2u);
    for (const ScriptedDialogs::OpenQuestion& question : dialogs->OpenQuestions) {
        EXPECT_EQ(question.InitialDirectory, QCoreApplication::applicationDirPath());
        EXPECT_EQ(question.Filter, "PRG.bin or CHR.bin (*.bin)");
    }
}

TEST_F(BehaviourTest, OpeningA27C010ImageAtStartOffersItsChipAndNothingElse)
{
    Open(WriteImage("prg.bin", Size27C010));

    EXPECT_TRUE(ChipBox().isEnabled());
    // The image's size alone decides what is offered. The shown text stays "Target Chip" until the
    // user chooses, and until then the pin boxes and Save are disabled.
    EXPECT_EQ(Entries(ChipBox()), std::vector<std::string>{"27C010  128KB"});
    EXPECT_EQ(ChipBox().Text(), "Target Chip");
    for (int slot = 0; slot < 20; ++slot)
        EXPECT_FALSE(AddressBox(slot).isEnabled()) << slot;
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_FALSE(DataBox(slot).isEnabled()) << slot;
    EXPECT_FALSE(SaveButton().isEnabled());
    EXPECT_EQ(StatusLabel().text(), "");
    EXPECT_EQ(ProgressBar().value(), 100);
    EXPECT_TRUE(dialogs->Messages.empty());
    EXPECT_EQ(window->Session().ImageSize(), 131072);
    EXPECT_TRUE(WorkingTablesAreUnchanged(window->Session()));
}

TEST_F(BehaviourTest, OpeningAnImageOfNoChipsSizeWarnsFirstThenLoadsIt)
{
    const auto path = WriteImage("odd.bin", 100000);
    // Emptied just before the load, so that the expected list can begin with "open".
    log.clear();
    Open(path);

    ASSERT_EQ(dialogs->Messages.size(), 1u);
    EXPECT_EQ(dialogs->Messages[0].Title, "Oops!");
    EXPECT_EQ(dialogs->Messages[0].Text, "Do you want to mess up your EPROM? Check your binary file size!");
    // The warning has to come before "painted Loading", that is, before the load starts. The
    // progress then climbs from 10 to 100 in steps of 15.
    const std::vector<QString> expected = {"open",        "message Oops!", "painted Loading", "progress 10",
                                           "progress 25", "progress 40",   "progress 55",     "progress 70",
                                           "progress 85", "progress 100"};
    ExpectLogStartsWith(expected);
    EXPECT_EQ(window->Session().ImageSize(), 100000);

    // Only "Open" leads anywhere: the chip box is enabled, but empty.
    EXPECT_TRUE(ChipBox().isEnabled());
    EXPECT_EQ(ChipBox().ListCount(), 0);
    // Return in an empty list must choose nothing, so the pin boxes and Save stay disabled.
    // Closing the list afterwards leaves no popup in the way of the checks.
    ClickArrow(ChipBox());
    PressKey(*ChipBox().view(), Qt::Key_Return);
    ChipBox().hidePopup();
    EXPECT_FALSE(AddressBox(5).isEnabled());
    EXPECT_FALSE(DataBox(0).isEnabled());
    EXPECT_FALSE(SaveButton().isEnabled());
    EXPECT_EQ(StatusLabel().text(), "");
}

// Runs once for each chip of the datasheet table, which supplies the image size and the expected
// text of each box.
class ChipSetupTest : public WindowTest, public ::testing::WithParamInterface<DatasheetChip> {};

// An address slot shows its pin's native line, or the datasheet's function
// for a pin that carries no address line on the chip, and is then disabled.
TEST_P(ChipSetupTest, ChoosingTheChipSetsUpEveryPinBoxForIt)
{
    const DatasheetChip& chip = GetParam();
    Open(WriteImage("image.bin", chip.Size));
    // Each chip's size must lead to that chip alone; ChooseChip below then has a single entry to
    // take.
    ASSERT_EQ(Entries(ChipBox()), std::vector<std::string>{std::string(chip.DisplayName)});

    ChooseChip();

    EXPECT_EQ(ChipBox().Text().toStdString(), chip.DisplayName);
    for (int slot = 0; slot < 20; ++slot) {
        SCOPED_TRACE("address slot " + std::to_string(slot));
        const PickComboBox& box = AddressBox(slot);
        // The list holds the chip's lines in each slot, even where the box is disabled and shows a
        // function such as "NC" that is not among them.
        EXPECT_EQ(Entries(box), LineTexts('A', chip.AddressLines));
        const std::string function = AddressSlotFunction(chip, slot);
        EXPECT_EQ(box.Text().toStdString(), function);
        // The first letter decides: "A16" gives an enabled box, while "VPP", "NC" and "/PGM" give
        // disabled ones.
        EXPECT_EQ(box.isEnabled(), function.starts_with('A'));
    }
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(DataBox(slot).Text(), QStringLiteral("D%1").arg(slot));
        EXPECT_EQ(Entries(DataBox(slot)), LineTexts('D', 8));
        EXPECT_TRUE(DataBox(slot).isEnabled());
    }
    EXPECT_TRUE(SaveButton().isEnabled());
    // The boxes for ground, the two enable pins and the supply carry no line that could be
    // rewired, so they stay disabled for each chip.
    for (const char* name : {"Combo4", "Combo5", "Combo6", "Combo7"})
        EXPECT_FALSE(Box(name).isEnabled()) << name;
    // With each box at its own native line the wiring is the identity, so setting up a chip must
    // not alter the working tables.
    EXPECT_TRUE(WorkingTablesAreUnchanged(window->Session()));
}

INSTANTIATE_TEST_SUITE_P(EveryChip, ChipSetupTest, ::testing::ValuesIn(Datasheets32), ChipTestName);

// A pick copies the picked CPU line's column of the source table into the
// working column of the box's native line, and changes nothing else.
TEST_F(BehaviourTest, PickingALineCopiesItsColumnIntoThePinsColumnAlone)
{
    // Slot finds the box, Line is the CPU line picked in it, and Column is where the result must
    // land. Slot and Column differ for address pins: slot 11 is pin 12, whose native line is A0,
    // so its column is 0.
    struct Case {
        const char* Name;
        bool AddressPin;
        int Slot;
        int Line;
        int Column; // the native line of the box's pin
        QString Shown;
        bool ByMouse;
    };
    // One case for each kind of pin, and between them both ways of picking, by mouse and by
    // keyboard.
    const std::vector<Case> cases = {
        {"A5 for pin 12", true, 11, 5, 0, "A5", true},
        {"D7 for pin 13", false, 0, 7, 0, "D7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The boxes at their default texts, then a load: every working column
        // is the chip's own again.
        if (ChipBox().isEnabled())
            ChooseChip();
        SetUp27C010();
        const RemapSession& session = window->Session();
        PickComboBox& box = c.AddressPin ? AddressBox(c.Slot) : DataBox(c.Slot);

        c.ByMouse ? PickWithMouse(box, c.Line) : PickWithKeyboard(box, c.Line);

        EXPECT_EQ(box.Text(), c.Shown);
        // In the first case working column 0 must equal source column 5, while columns 1 to 19
        // equal their own sources. Column 5 is among these, so the pick duplicates line A5 and
        // does not swap it with A0.
        for (int bit = 0; bit < 20; ++bit) {
            const int from = c.AddressPin && bit == c.Column ? c.Line : bit;
            EXPECT_EQ(RemappedAddressColumn(session, bit), AddressColumn(session, from)) << "address column " << bit;
        }
        // The same check for the data lines. In the address case no bit matches the condition, so
        // all eight data columns must still be their own, and the data case leaves all twenty
        // address columns alone in the same way.
        for (int bit = 0; bit < 8; ++bit) {
            const int from = !c.AddressPin && bit == c.Column ? c.Line : bit;
            EXPECT_EQ(RemappedDataColumn(session, bit), DataColumn(session, from)) << "data column " << bit;
        }
        EXPECT_EQ(StatusLabel().text(), "");
        EXPECT_EQ(ProgressBar().value(), 100);
    }
}

TEST_F(BehaviourTest, PickingTheShownEntryAgainAfterALoadReachesTheEngineAgain)
{
    SetUp27C010();
    const auto path = WriteImage("prg.bin", Size27C010);
    PickWithMouse(AddressBox(11), 5);
    Open(path); // the box still shows "A5", and the load picks it again
    // The state before the second pick: the load carried the shown "A5" into the fresh tables, so
    // column 0 already holds source column 5. The pick below must leave it so.
    ASSERT_EQ(AddressBox(11).Text(), "A5");
    ASSERT_EQ(RemappedAddressColumn(window->Session(), 0), AddressColumn(window->Session(), 5));

    PickWithMouse(AddressBox(11), 5);

    EXPECT_EQ(RemappedAddressColumn(window->Session(), 0), AddressColumn(window->Session(), 5));
}

TEST_F(BehaviourTest, OpeningAnotherImageKeepsThePinBoxesOfTheEarlierChip)
{
    SetUp27C010();
    PickWithMouse(AddressBox(5), 3);
    const std::string chipText = ChipBox().Text().toStdString();
    std::vector<std::string> pinBoxes;
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // this a prefix test. It keeps the address and data boxes and drops the chip box, Save and the
    // status, which do change.
    for (const std::string& line : DescribeControls(*window))
        if (line.rfind("Combo2", 0) == 0 || line.rfind("Combo3", 0) == 0)
            pinBoxes.push_back(line);

    // Twice the size of the first image, so the list now offers the 27C020 while the boxes still
    // belong to the 27C010.
    Open(WriteImage("chr.bin", 262144));

    EXPECT_EQ(Entries(ChipBox()), std::vector<std::string>{"27C020  256KB"});
    EXPECT_EQ(ChipBox().Text().toStdString(), chipText) << "Open does not touch the shown text";
    std::vector<std::string> after;
    for (const std::string& line : DescribeControls(*window))
        if (line.rfind("Combo2", 0) == 0 || line.rfind("Combo3", 0) == 0)
            after.push_back(line);
    EXPECT_EQ(after, pinBoxes);
    // Slot 18 is pin 30, unconnected on the 27C010 but address line A17 on the 27C020. A box that
    // still says "NC" there cannot describe the new chip's wiring, so Save has to wait until the
    // chip is chosen.
    EXPECT_EQ(AddressBox(18).Text(), "NC");
    EXPECT_FALSE(AddressBox(18).isEnabled());
    EXPECT_FALSE(SaveButton().isEnabled()) << "the boxes do not hold the 27C020's setup";
    EXPECT_EQ(StatusLabel().text(), "Pick chip.");
    EXPECT_EQ(window->Session().ImageSize(), 262144);
    // Slot 5 still shows A3, yet the new tables carry no trace of that pick. Texts are carried
    // into a new load when the image fits the chip that was set up, not when its size differs.
    EXPECT_TRUE(WorkingTablesAreUnchanged(window->Session()));
}

TEST_F(BehaviourTest, ChoosingTheChipAgainResetsTheTextsButNotTheTables)
{
    SetUp27C010();
    PickWithMouse(AddressBox(5), 3);
    PickWithKeyboard(AddressBox(13), 0);
    PickWithMouse(DataBox(2), 5);
    // Taken after the picks, so the snapshot holds three rewired columns: 6 and 11 for the address
    // slots and 2 for the data slot.
    const SessionState picked = Snapshot(window->Session());

    ChooseChip();

    EXPECT_EQ(AddressBox(5).Text(), "A6");
    EXPECT_EQ(AddressBox(13).Text(), "A11");
    EXPECT_EQ(DataBox(2).Text(), "D2");
    // Texts and tables now disagree on purpose: slot 5 shows A6 while working column 6 still holds
    // source column 3. A new load or a new pick brings them together again.
    EXPECT_TRUE(Snapshot(window->Session()) == picked);
    EXPECT_EQ(RemappedAddressColumn(window->Session(), 6), AddressColumn(window->Session(), 3));
}

// Regression: Qt's combo box turned Tab over a box whose text had been reset
// to its default into a pick of that default, rewriting the column.
TEST_F(BehaviourTest, TabbingAndWheelingThroughBoxesResetByTheChipRewireNothing)
{
    SetUp27C010();
    PickWithMouse(AddressBox(5), 3);
    PickWithMouse(DataBox(2), 5);
    ChooseChip();
    const SessionState picked = Snapshot(window->Session());

    ClickIntoTextField(AddressBox(4));
    std::vector<QString> visited;
    for (int press = 0; press < 30; ++press) {
        // Asked anew for each press because Tab moves the focus, and the next key must go to the
        // box that now has it.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "after " << press << " presses";
        visited.push_back(focused->objectName());
        PressKey(*focused, Qt::Key_Tab);
    }
    // Proves that the walk really crossed both boxes whose texts were reset; had it missed them,
    // the unchanged tables below would say nothing about Tab.
    EXPECT_NE(std::find(visited.begin(), visited.end(), QStringLiteral("Combo2(5)")), visited.end());
    EXPECT_NE(std::find(visited.begin(), visited.end(), QStringLiteral("Combo3(2)")), visited.end());
    ClickIntoTextField(DataBox(2));
    // Return and the keypad's Enter are different keys in Qt, so each gets its turn on a box that
    // was reset.
    PressKey(DataBox(2), Qt::Key_Return);
    ClickIntoTextField(AddressBox(5));
    PressKey(AddressBox(5), Qt::Key_Enter);
    // The wheel is turned both ways, down over address boxes and up over a data box, so that a box
    // at one end of its list cannot hide a reaction.
    for (const int slot : {5, 6, 11})
        TurnWheelOver(AddressBox(slot), -2);
    TurnWheelOver(DataBox(2), 1);

    EXPECT_TRUE(Snapshot(window->Session()) == picked);
    EXPECT_EQ(AddressBox(5).Text(), "A6");
    EXPECT_EQ(DataBox(2).Text(), "D2");
}

TEST_F(BehaviourTest, TypingIntoAPinBoxChangesNothing)
{
    SetUp27C010();
    // Puts the box at A3, which is neither its default A6 nor the text typed below, so the final
    // text tells a kept pick from a reset or an accepted edit.
    PickWithMouse(AddressBox(5), 3);
    const std::vector<std::string> controls = DescribeControls(*window);
    const SessionState before = Snapshot(window->Session());

    ClickIntoTextField(AddressBox(5));
    // "A2" is a real entry of the list, so an editable field would take it as a pick. Return and
    // Tab follow because they are the keys that usually commit an edit.
    Type(AddressBox(5), QStringLiteral("A2"));
    PressKey(AddressBox(5), Qt::Key_Backspace);
    PressKey(AddressBox(5), Qt::Key_Return);
    PressKey(AddressBox(5), Qt::Key_Tab);

    EXPECT_EQ(AddressBox(5).Text(), "A3");
    EXPECT_EQ(DescribeControls(*window), controls);
    EXPECT_TRUE(Snapshot(window->Session()) == before);
}

TEST_F(BehaviourTest, SaveProposesOutputBinAndCancellingWritesNothing)
{
    SetUp27C010();
    // Listed after the setup, which itself writes prg.bin into the folder.
    const std::vector<std::string> files = folder.Entries();
    const std::vector<std::string> controls = DescribeControls(*window);
    log.clear();

    dialogs->SaveAnswers.push_back(std::nullopt);
    ClickButton(SaveButton());

    ASSERT_EQ(dialogs->SaveQuestions.size(), 1u);
    EXPECT_EQ(dialogs->SaveQuestions[0].ProposedName, "Output.bin");
    EXPECT_EQ(dialogs->SaveQuestions[0].Filter, "Binary file (*.bin)");
    EXPECT_EQ(folder.Entries(), files);
    EXPECT_EQ(DescribeControls(*window), controls);
    EXPECT_EQ(window->Session().OutputSize(), 0) << "nothing was built";
    // The whole log is compared here: after a cancel neither "painted Saving" nor any progress may
    // follow the click.
    EXPECT_EQ(log, std::vector<QString>{"save"});
}

TEST_F(BehaviourTest, CompletedSaveWritesTheImageAndLeavesStatusEmptyAndProgressFull)
{
    // Varied bytes make a misplaced address or data line visible in the output. No pin is picked,
    // so each line keeps its own place and the saved file must equal the image byte for byte.
    const std::vector<std::uint8_t> image = RandomBytes(Size27C010, 7);
    Open(WriteImage("prg.bin", image));
    ChooseChip();
    log.clear();

    SaveTo(folder / "Output.bin");

    EXPECT_EQ(ReadFile(folder / "Output.bin"), image);
    EXPECT_EQ(StatusLabel().text(), "");
    EXPECT_EQ(ProgressBar().value(), 100);
    EXPECT_TRUE(dialogs->Messages.empty());
    // The save reports the same progress steps as a load, with "painted Saving" first, so the user
    // sees the status before the work begins.
    const std::vector<QString> expected = {"save",        "painted Saving", "progress 10", "progress 25", "progress 40",
                                           "progress 55", "progress 70",    "progress 85", "progress 100"};
    ExpectLogStartsWith(expected);
}

TEST_F(BehaviourTest, AnEarlierSetupCannotSaveAnImageOfNoChipsSize)
{
    // The earlier chip leaves its pin boxes enabled and filled, so Save must depend on the loaded
    // image as well as on them.
    SetUp27C010();
    const std::vector<std::uint8_t> odd = RandomBytes(100000, 3);
    Open(WriteImage("odd.bin", odd));
    ASSERT_EQ(dialogs->Messages.size(), 1u);

    EXPECT_FALSE(SaveButton().isEnabled());
    // No chip has this size, so the status differs from the "Pick chip." shown when another chip
    // is merely still to be chosen. With the chip list empty, the user has to open another image.
    EXPECT_EQ(StatusLabel().text(), "No chip.");
    EXPECT_TRUE(AddressBox(5).isEnabled());
    EXPECT_EQ(ChipBox().ListCount(), 0);
    // A click on the disabled button must not even bring up the file dialog.
    ClickButton(SaveButton());
    EXPECT_TRUE(dialogs->SaveQuestions.empty());
}

} // namespace
} // namespace romwire::test
