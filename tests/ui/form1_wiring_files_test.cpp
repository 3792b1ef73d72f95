// SPDX-License-Identifier: GPL-3.0-or-later
// Wiring files through the window's context menu: when the menu offers them,
// a file loaded as the picks a user would make, the wiring that "Save" would
// burn written out, that file giving romwire-cli the very bytes the window
// saves, and the files refused with their file, line or pin and reason.

#include "cli_process.h"
#include "user_actions.h"
#include "window_fixture.h"
#include "wiring_file.h"

#include <QAction>
#include <QMenu>

namespace romwire::test {
namespace {

class WiringFilesTest : public WindowTest {
protected:
    // Opens an image of the chip's size and chooses its chip.
    std::filesystem::path SetUpChip(const std::string& part, std::uint32_t seed = 1)
    {
        const auto path = WriteImage(part + ".bin", Datasheet(part).Size, seed);
        Open(path);
        ChooseChip();
        return path;
    }

    std::filesystem::path PutWiring(const std::string& name, const std::string& text) const
    {
        WriteTextFile(folder / name, text);
        return folder / name;
    }

    QAction& Item(const char* name) const
    {
        QAction* item = window->findChild<QAction*>(QString::fromLatin1(name));
        if (!item)
            throw std::runtime_error(std::string("the window has no menu item ") + name);
        return *item;
    }

    // Right-clicks over `control` and tells whether the menu that opens
    // offers its two items; closes it again.
    bool MenuOffersWiringFiles(QWidget& control)
    {
        RightClick(control);
        QMenu* menu = OpenContextMenu(*window);
        EXPECT_NE(menu, nullptr) << "no menu over " << control.objectName().toStdString();
        if (!menu)
            return false;
        EXPECT_TRUE(menu->actions().contains(&Item("LoadWiring")) && menu->actions().contains(&Item("SaveWiring")));
        const bool load = Item("LoadWiring").isEnabled();
        EXPECT_EQ(Item("SaveWiring").isEnabled(), load);
        menu->hide();
        return load;
    }

    // Chooses the menu item over the middle of the window, answering its
    // dialog with `path`.
    void UseMenuItem(const char* name, const std::filesystem::path& path)
    {
        (std::string(name) == "LoadWiring" ? dialogs->OpenAnswers : dialogs->SaveAnswers).push_back(ToQString(path));
        RightClick(*window);
        QMenu* menu = OpenContextMenu(*window);
        ASSERT_NE(menu, nullptr);
        ClickMenuItem(*menu, Item(name));
    }
    void LoadWiring(const std::filesystem::path& path) { UseMenuItem("LoadWiring", path); }
    void SaveWiring(const std::filesystem::path& path) { UseMenuItem("SaveWiring", path); }

    static CpuLine A(int n) { return {LineKind::Address, n}; }
    static CpuLine D(int n) { return {LineKind::Data, n}; }
};

TEST_F(WiringFilesTest, TheMenuOffersWiringFilesOnlyWhileTheBoxesHoldTheCurrentImagesChip)
{
    struct Step {
        const char* Name;
        std::function<void()> Do;
        bool Offered;
    };
    const std::vector<Step> steps = {
        {"at start", [] {}, false},
        {"a 27C010 image opened", [&] { Open(WriteImage("a.bin", 131072)); }, false},
        {"its chip chosen", [&] { ChooseChip(); }, true},
        {"a 27C020 image opened over the 27C010 setup", [&] { Open(WriteImage("b.bin", 262144)); }, false},
        {"its chip chosen", [&] { ChooseChip(); }, true},
        {"another 27C020 image opened", [&] { Open(WriteImage("c.bin", 262144, 2)); }, true},
        {"an image of no chip's size opened", [&] { Open(WriteImage("d.bin", 100000)); }, false},
        {"a 27C020 image opened again", [&] { Open(WriteImage("c.bin", 262144, 2)); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Do();
        // Over a box that is never enabled, over the target-chip box and over
        // a label: the menu is the window's wherever it is asked for.
        EXPECT_EQ(MenuOffersWiringFiles(Box(QStringLiteral("Combo4"))), step.Offered);
        EXPECT_EQ(MenuOffersWiringFiles(ChipBox()), step.Offered);
        EXPECT_EQ(MenuOffersWiringFiles(StatusLabel()), step.Offered);
    }
}

TEST_F(WiringFilesTest, ALoadedFileIsPickedPinByPinAndSavingWritesWhatTheTablesHold)
{
    const auto image = SetUpChip("27C010");
    PickWithMouse(AddressBox(5), 3); // pin 6, which the file leaves alone
    const auto file = PutWiring("board.txt", "# crossed on the board\n29 = A0\n12=A14\n21=D0\n\n13=D7 # swapped\n05=A7\n");

    LoadWiring(file);

    ASSERT_TRUE(dialogs->Messages.empty()) << dialogs->Messages[0].Text.toStdString();
    ASSERT_EQ(dialogs->OpenQuestions.size(), 2u);
    EXPECT_EQ(dialogs->OpenQuestions[1].Filter, "Wiring file (*.txt);;Any file (*)");
    const std::map<QString, QString> shown = {{"Combo2(17)", "A0"}, {"Combo2(11)", "A14"}, {"Combo3(7)", "D0"},
                                              {"Combo3(0)", "D7"},  {"Combo2(4)", "A7"},   {"Combo2(5)", "A3"},
                                              {"Combo2(10)", "A1"}};
    for (const auto& [name, text] : shown)
        EXPECT_EQ(Box(name).Text(), text) << name.toStdString();
    const std::vector<std::string> loadedControls = DescribeControls(*window);
    const SessionState loaded = Snapshot(window->Session());

    // The same picks made by hand, in ascending pin order, on the image
    // opened afresh, leave the window and the engine exactly alike.
    Open(image);
    ChooseChip();
    PickWithMouse(AddressBox(4), 7);   // pin 5
    PickWithMouse(AddressBox(5), 3);   // pin 6
    PickWithMouse(AddressBox(11), 14); // pin 12
    PickWithMouse(DataBox(0), 7);      // pin 13
    PickWithMouse(DataBox(7), 0);      // pin 21
    PickWithMouse(AddressBox(17), 0);  // pin 29
    EXPECT_EQ(DescribeControls(*window), loadedControls);
    EXPECT_TRUE(Snapshot(window->Session()) == loaded);

    // Saved, it states every pin of the chip's lines as the tables hold them.
    SaveWiring(folder / "saved.txt");
    ASSERT_EQ(dialogs->SaveQuestions.size(), 1u);
    EXPECT_EQ(dialogs->SaveQuestions[0].ProposedName, "wiring.txt");
    EXPECT_EQ(dialogs->SaveQuestions[0].Filter, "Wiring file (*.txt);;Any file (*)");
    const Wiring saved = ReadWiringFile(folder / "saved.txt");
    EXPECT_EQ(saved.StatedPins().size(), 17u + 8u);
    EXPECT_EQ(saved.Stated(29), A(0));
    EXPECT_EQ(saved.Stated(6), A(3));
    EXPECT_EQ(saved.Stated(2), A(16));
    EXPECT_EQ(saved.Stated(13), D(7));
    for (const int fixed : {1, 30, 31})
        EXPECT_EQ(saved.Stated(fixed), std::nullopt) << "pin " << fixed << " takes no CPU line on the 27C010";

    // Loaded again on the image opened afresh, it gives the same tables.
    Open(image);
    ChooseChip();
    LoadWiring(folder / "saved.txt");
    EXPECT_TRUE(Snapshot(window->Session()) == loaded);

    // Opened again, the image takes the lines that the boxes show; that is
    // what is saved.
    Open(image);
    ASSERT_EQ(AddressBox(17).Text(), "A0");
    SaveWiring(folder / "reopened.txt");
    EXPECT_EQ(ReadWiringFile(folder / "reopened.txt"), saved);
    EXPECT_TRUE(dialogs->Messages.empty());
}

class WiringFileAndCliTest : public WiringFilesTest, public ::testing::WithParamInterface<DatasheetChip> {};

TEST_P(WiringFileAndCliTest, TheSavedWiringGivesRomwireCliTheBytesThatTheWindowSaves)
{
    const DatasheetChip& chip = GetParam();
    const std::string part(chip.Part);
    SetUpChip(part, 5);
    const int top = chip.AddressLines - 1;
    // A0 and the top line crossed, A3 on two pins (not one-to-one), D1 and
    // D6 crossed.
    PickWithMouse(AddressBox(SlotOfAddressLine(0)), top);
    PickWithKeyboard(AddressBox(SlotOfAddressLine(top)), 0);
    PickWithMouse(AddressBox(SlotOfAddressLine(9)), 3);
    PickWithMouse(DataBox(1), 6);
    PickWithKeyboard(DataBox(6), 1);

    SaveTo(folder / "window.bin");
    SaveWiring(folder / "board.txt");
    ASSERT_TRUE(dialogs->Messages.empty()) << dialogs->Messages[0].Text.toStdString();

    const CliRun run = RunCli({"remap", "--wiring", "board.txt", "-o", "cli.bin", part + ".bin"}, folder.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(ReadFile(folder / "cli.bin") == ReadFile(folder / "window.bin"));
    EXPECT_NE(ReadFile(folder / "window.bin"), ReadFile(folder / (part + ".bin")));
}

INSTANTIATE_TEST_SUITE_P(EveryChip, WiringFileAndCliTest, ::testing::ValuesIn(Datasheets32), ChipTestName);

TEST_F(WiringFilesTest, AFileThatDoesNotFitIsNamedWithItsLineOrPinAndReasonAndNothingIsApplied)
{
    SetUpChip("27C010");
    PickWithMouse(AddressBox(5), 3);
    PickWithMouse(DataBox(2), 4);
    struct Refused {
        const char* Name;
        std::optional<std::string> Text; // the file's text; none: no such file
        const char* Prefix;               // before the file's path
        std::string Message;              // after it
    };
    const char* const unreadable = "Cannot load the wiring file: \"";
    const char* const unfit = "The wiring in \"";
    const char* const unloadable = "Cannot load \"";
    const std::string noPin = "\n\nNo pin was changed.";
    const std::vector<Refused> files = {
        {"parse error", "11=A0\n12=A1\n13=Q1\n", unreadable,
         "\":3: expected a CPU line, A0 to A19 or D0 to D15, after \"=\", found \"Q1\"." + noPin},
        {"pin twice", "11=A0\n# again\n11=A2\n", unreadable,
         "\":3: expected each pin once, but pin 11 is already wired on line 1." + noPin},
        {"VPP pin", "11=A0\n1=A3\n", unfit, "\" does not fit the 27C010:\npin 1 is VPP on the 27C010." + noPin},
        {"A17 on a 27C010", "5=A17\n", unfit,
         "\" does not fit the 27C010:\npin 5 cannot take A17: the 27C010 has address lines A0 to A16 only." + noPin},
        {"data line on an address pin", "12=D1\n", unfit,
         "\" does not fit the 27C010:\npin 12 is address pin A0, so it cannot take data line D1." + noPin},
        {"address line on a data pin", "14=A1\n", unfit,
         "\" does not fit the 27C010:\npin 14 is data pin D1, so it cannot take address line A1." + noPin},
        {"pin outside the package", "40=A1\n", unfit,
         "\" does not fit the 27C010:\npin 40 is not on the 32-pin package, whose pins are 1 to 32." + noPin},
        {"power pin", "16=A0\n", unfit, "\" does not fit the 27C010:\npin 16 is GND on the 27C010." + noPin},
        {"several reasons", "30=A2\n11=A0\n31=A3\n", unfit,
         "\" does not fit the 27C010:\npin 30 is NC on the 27C010.\npin 31 is /PGM on the 27C010." + noPin},
        {"inverted lines", "11=A0\n15=~D3\n27=~A14\n", unfit,
         "\" takes lines inverted, which the window cannot show; romwire-cli remaps with it:\npin 15 takes D3 "
         "inverted.\npin 27 takes A14 inverted." + noPin},
        {"an inverted line on the VPP pin", "1=~A3\n", unfit,
         "\" does not fit the 27C010:\npin 1 is VPP on the 27C010." + noPin},
        {"missing", std::nullopt, unloadable, "\": the file does not exist." + noPin},
    };
    const std::vector<std::string> controls = DescribeControls(*window);
    const LineWiring columns = window->Session().Choices();
    const SessionState session = Snapshot(window->Session());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Refused& refused = files[i];
        SCOPED_TRACE(refused.Name);
        const std::string name = "refused" + std::to_string(i) + ".txt";
        const auto path = refused.Text ? PutWiring(name, *refused.Text) : folder / name;
        dialogs->Messages.clear();

        LoadWiring(path);

        ASSERT_EQ(dialogs->Messages.size(), 1u);
        EXPECT_EQ(dialogs->Messages[0].Title, "romwire");
        EXPECT_EQ(dialogs->Messages[0].Text.toStdString(), refused.Prefix + path.string() + refused.Message);
        EXPECT_EQ(DescribeControls(*window), controls);
        EXPECT_TRUE(window->Session().Choices() == columns);
    }
    EXPECT_TRUE(Snapshot(window->Session()) == session);
}

TEST_F(WiringFilesTest, AWiringNoFileCanStateOrNoPlaceCanTakeIsReportedAndNothingIsWritten)
{
    // Picked while the boxes held the 27C080 setup: A16 on pin 1, VPP on the
    // 27C010, and A19 on pin 2, which the 27C010 does not have.
    SetUpChip("27C080");
    Open(WriteImage("small.bin", 131072));
    PickWithMouse(AddressBox(0), 16);
    PickWithMouse(AddressBox(1), 19);
    ChooseChip();
    const std::vector<std::string> files = folder.Entries();

    SaveWiring(folder / "board.txt");
    SaveWiring(folder / "no-such-folder" / "board.txt");

    // Into a folder that is not there, the wiring is refused before the folder.
    ASSERT_EQ(dialogs->Messages.size(), 2u);
    for (const ScriptedDialogs::Message& message : dialogs->Messages)
        EXPECT_EQ(message.Text.toStdString(),
                  "The wiring that \"Save\" would burn cannot be written as a wiring file for the 27C010; some of its "
                  "pins were picked while the boxes held another chip's setup:\n"
                  "pin 1 is VPP on the 27C010.\n"
                  "pin 2 cannot take A19: the 27C010 has address lines A0 to A16 only.\n\n"
                  "Nothing was saved. Open the image again to start from the chip's own wiring, then choose the target "
                  "chip again.");
    EXPECT_EQ(folder.Entries(), files);

    Open(folder / "small.bin");
    SaveWiring(folder / "no-such-folder" / "board.txt");
    ASSERT_EQ(dialogs->Messages.size(), 3u);
    EXPECT_EQ(dialogs->Messages[2].Text.toStdString(),
              "Cannot save \"" + (folder / "no-such-folder" / "board.txt").string()
                  + "\": the folder does not exist.\n\nNothing was saved, and a file already there is unchanged. "
                    "Save again to another place, or once the reason above is put right.");
    EXPECT_EQ(folder.Entries(), files);
}

TEST_F(WiringFilesTest, CancellingEitherDialogChangesNothing)
{
    SetUpChip("27C010");
    PickWithMouse(AddressBox(3), 9);
    const std::vector<std::string> controls = DescribeControls(*window);
    const SessionState session = Snapshot(window->Session());
    const std::vector<std::string> files = folder.Entries();

    dialogs->OpenAnswers.push_back(std::nullopt);
    RightClick(*window);
    ClickMenuItem(*OpenContextMenu(*window), Item("LoadWiring"));
    dialogs->SaveAnswers.push_back(std::nullopt);
    RightClick(*window);
    ClickMenuItem(*OpenContextMenu(*window), Item("SaveWiring"));

    EXPECT_EQ(dialogs->SaveQuestions.size(), 1u);
    EXPECT_EQ(DescribeControls(*window), controls);
    EXPECT_TRUE(Snapshot(window->Session()) == session);
    EXPECT_EQ(folder.Entries(), files);
    EXPECT_TRUE(dialogs->Messages.empty());
}

} // namespace
} // namespace romwire::test
