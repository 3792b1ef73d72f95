// SPDX-License-Identifier: GPL-3.0-or-later
// The image that is open: what "Save" burns once an image is opened over a
// chip setup, the title that names the image's file, the keys of "Open" and
// "Save", and the refusal of a save that would replace the image's file.

#include "reference_remap.h"
#include "user_actions.h"
#include "window_fixture.h"
#include "wiring_file.h"

#include <QAction>
#include <QMenu>
#include <QWindow>

#include <functional>

namespace romwire::test {
namespace {

class OpenImageTest : public WindowTest {
protected:
    // Opens a 27C010 image, prg.bin, chooses its chip and crosses three
    // pins: pin 12 (A0) takes A5, pin 6 (A6) takes A3, pin 13 (D0) takes D7.
    void SetUpCrossed27C010()
    {
        Open(WriteImage("prg.bin", 131072));
        ChooseChip();
        PickWithMouse(AddressBox(11), 5);
        PickWithMouse(AddressBox(5), 3);
        PickWithMouse(DataBox(0), 7);
    }

    // The wiring that the pin boxes show for a chip of `addressLines` lines:
    // each native line's box names the CPU line that reaches it.
    LineWiring ShownWiring(int addressLines) const
    {
        LineWiring wiring;
        wiring.AddressLineCount = addressLines;
        for (int line = 0; line < addressLines; ++line)
            wiring.AddressSource[std::size_t(line)] = AddressBox(SlotOfAddressLine(line)).Text().mid(1).toInt();
        for (int slot = 0; slot < 8; ++slot)
            wiring.DataSource[std::size_t(slot)] = DataBox(slot).Text().mid(1).toInt();
        return wiring;
    }

    // Every pin whose box shows a CPU line, wired to that line.
    Wiring ShownPins() const
    {
        Wiring wiring;
        for (int pin = 1; pin <= 32; ++pin) {
            const Dip32Pin at = *Dip32PinAt(pin);
            if (at.Role == PinRole::FixedPin)
                continue;
            const bool address = at.Role == PinRole::AddressPin;
            const QString shown = (address ? AddressBox(at.Slot) : DataBox(at.Slot)).Text();
            if (shown.startsWith(address ? u'A' : u'D'))
                wiring.Connect(pin, {address ? LineKind::Address : LineKind::Data, shown.mid(1).toInt()});
        }
        return wiring;
    }

    // Whether the window's context menu offers its wiring items.
    bool MenuOffersWiringFiles()
    {
        RightClick(StatusLabel());
        QMenu* menu = OpenContextMenu(*window);
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return false;
        const bool offered = MenuItem("LoadWiring").isEnabled() && MenuItem("SaveWiring").isEnabled();
        menu->hide();
        return offered;
    }

    QAction& MenuItem(const char* name) const
    {
        QAction* item = window->findChild<QAction*>(QString::fromLatin1(name));
        if (!item)
            throw std::runtime_error(std::string("the window has no menu item ") + name);
        return *item;
    }

    // Chooses "Save wiring…" in the context menu.
    void ClickSaveWiring()
    {
        RightClick(StatusLabel());
        QMenu* menu = OpenContextMenu(*window);
        ASSERT_NE(menu, nullptr);
        ClickMenuItem(*menu, MenuItem("SaveWiring"));
    }
};

TEST_F(OpenImageTest, AnImageOfTheSetUpChipTakesTheLinesTheBoxesShow)
{
    struct Case {
        const char* Name;
        std::function<std::vector<std::uint8_t>()> Reopen; // gives the image opened
    };
    const std::vector<Case> cases = {
        {"the same file again", [&] { Open(folder / "prg.bin"); return ReadFile(folder / "prg.bin"); }},
        {"another image of its size", [&] {
             const std::vector<std::uint8_t> other = RandomBytes(131072, 9);
             Open(WriteImage("other.bin", other));
             return other;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUpCrossed27C010();
        const std::vector<std::string> boxes = DescribeControls(*window);

        const std::vector<std::uint8_t> image = c.Reopen();

        EXPECT_EQ(DescribeControls(*window), boxes);
        EXPECT_EQ(StatusLabel().text(), "");
        SaveTo(folder / "Output.bin");
        EXPECT_TRUE(ReadFile(folder / "Output.bin") == RemapByMeaning(image, ShownWiring(17)));
        dialogs->SaveAnswers.push_back(ToQString(folder / "wiring.txt"));
        ClickSaveWiring();
        EXPECT_EQ(ReadWiringFile(folder / "wiring.txt"), ShownPins());
        EXPECT_TRUE(dialogs->Messages.empty());
        ChooseChip(); // the boxes at their default texts again
    }
}

TEST_F(OpenImageTest, AnImageOfAnotherChipOrNoneWaitsForItsChipBeforeSaving)
{
    struct Case {
        const char* Name;
        std::size_t Size;
        QString Status;
        bool ChipOffered;
    };
    const std::vector<Case> cases = {
        {"a 27C020 image", 262144, "Pick chip.", true},
        {"an image of no chip's size", 100000, "No chip.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUpCrossed27C010();
        const std::vector<std::uint8_t> image = RandomBytes(c.Size, 4);
        dialogs->Messages.clear();

        Open(WriteImage("other.bin", image));

        EXPECT_FALSE(SaveButton().isEnabled());
        EXPECT_FALSE(MenuOffersWiringFiles());
        EXPECT_EQ(StatusLabel().text(), c.Status);
        EXPECT_EQ(AddressBox(11).Text(), "A5") << "the boxes keep the 27C010 setup";
        ASSERT_EQ(ChipBox().ListCount(), c.ChipOffered ? 1 : 0);
        if (!c.ChipOffered)
            continue;

        ChooseChip();

        EXPECT_TRUE(SaveButton().isEnabled());
        EXPECT_TRUE(MenuOffersWiringFiles());
        EXPECT_EQ(StatusLabel().text(), "");
        SaveTo(folder / "Output.bin");
        EXPECT_TRUE(ReadFile(folder / "Output.bin") == RemapByMeaning(image, ShownWiring(18)));
    }
}

TEST_F(OpenImageTest, TheTitleNamesTheOpenImagesFile)
{
    struct Step {
        const char* Name;
        std::function<void()> Do;
        QString Title; // as the window system shows it
    };
    const std::vector<Step> steps = {
        {"at start", [] {}, "romwire"},
        {"an image opened", [&] { Open(WriteImage("PRG.bin", 131072)); }, "PRG.bin \u2014 romwire"},
        {"a file that cannot be loaded", [&] { Open(folder / "missing.bin"); }, "PRG.bin \u2014 romwire"},
        {"a name that holds \"[*]\"", [&] { Open(WriteImage("chr [*].bin", 131072)); }, "chr [*].bin \u2014 romwire"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Do();
        EXPECT_EQ(window->windowHandle()->title(), step.Title);
    }
}

TEST_F(OpenImageTest, CtrlOAndCtrlSDoWhatOpenAndSaveDo)
{
    const std::vector<std::uint8_t> image = RandomBytes(131072, 5);
    dialogs->OpenAnswers.push_back(ToQString(WriteImage("prg.bin", image)));
    PressKey(*window, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(window->Session().ImageSize(), 131072);

    PressKey(*window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogs->SaveQuestions.empty()) << "\"Save\" is disabled";

    ChooseChip();
    PickWithMouse(AddressBox(11), 5);
    dialogs->SaveAnswers.push_back(ToQString(folder / "Output.bin"));
    PressKey(AddressBox(11), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs->SaveQuestions.size(), 1u);
    EXPECT_TRUE(ReadFile(folder / "Output.bin") == RemapByMeaning(image, ShownWiring(17)));
}

TEST_F(OpenImageTest, ASaveOntoTheOpenImagesFileIsRefusedByWhateverPathItIsReached)
{
    SetUpCrossed27C010();
    const std::filesystem::path image = folder / "prg.bin";
    const std::vector<std::uint8_t> bytes = ReadFile(image);
    std::filesystem::create_directory(folder / "sub");
    std::filesystem::create_hard_link(image, folder / "link.bin");
    std::filesystem::create_symlink(image, folder / "symlink.bin");
    const std::vector<std::filesystem::path> paths = {image, folder / "link.bin", folder / "sub" / ".." / "prg.bin",
                                                      folder / "symlink.bin"};
    for (const std::filesystem::path& path : paths)
        for (const bool wiring : {false, true}) {
            SCOPED_TRACE(path.string() + (wiring ? " by Save wiring" : " by Save"));
            dialogs->Messages.clear();
            log.clear();

            // The dialog stays up after the refusal; then it is cancelled.
            dialogs->SaveAnswers = {ToQString(path), std::nullopt};
            wiring ? ClickSaveWiring() : ClickButton(SaveButton());

            ASSERT_EQ(dialogs->Messages.size(), 1u);
            EXPECT_EQ(dialogs->Messages[0].Title, "romwire");
            EXPECT_EQ(dialogs->Messages[0].Text.toStdString(),
                      "Cannot save \"" + path.string() + "\": it is the open image \"" + image.string()
                          + "\", which saving there would destroy. Choose another name.");
            EXPECT_EQ(log, (std::vector<QString>{"save", "message romwire"}));
            EXPECT_TRUE(ReadFile(image) == bytes);
        }

    // A file put in the image's place since it was opened is another file.
    WriteImage("new.bin", 131072, 8);
    std::filesystem::rename(folder / "new.bin", image);
    dialogs->Messages.clear();
    SaveTo(image);
    EXPECT_TRUE(dialogs->Messages.empty());
    EXPECT_TRUE(ReadFile(image) == RemapByMeaning(bytes, ShownWiring(17)));
}

} // namespace
} // namespace romwire::test
