// SPDX-License-Identifier: GPL-3.0-or-later
// Failures: a file that cannot be loaded, a pin setup that does not fit the
// image, a file that cannot be written. Each gets one message that says what
// happened, and leaves nothing half done.

#include "user_actions.h"
#include "window_fixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace romwire::test {
namespace {

class ErrorsTest : public WindowTest {
protected:
    // What the window says when `path` cannot be loaded for `reason`.
    static std::string LoadMessage(const std::filesystem::path& path, const std::string& reason)
    {
        return "Cannot load \"" + path.string() + "\": " + reason + ".";
    }

    void ExpectOneMessage(const std::string& text)
    {
        ASSERT_EQ(dialogs->Messages.size(), 1u);
        EXPECT_EQ(dialogs->Messages[0].Title, "romwire");
        EXPECT_EQ(dialogs->Messages[0].Text.toStdString(), text);
    }
};

struct Unloadable {
    const char* Name;
    std::function<std::filesystem::path(const TempFolder&)> Make;
    std::string Reason;
};

const std::vector<Unloadable> UnloadableFiles = {
    {"missing", [](const TempFolder& folder) { return folder / "missing.bin"; }, "the file does not exist"},
    {"empty", [](const TempFolder& folder) { const auto p = folder / "empty.bin"; WriteFile(p, {}); return p; },
     "the file is empty"},
    {"folder", [](const TempFolder& folder) {
         const auto p = folder / "folder.bin";
         std::filesystem::create_directory(p);
         return p;
     }, "it is a folder, not a file"},
};

TEST_F(ErrorsTest, AFileThatCannotBeLoadedIsNamedWithItsReasonAndChangesNothing)
{
    Open(WriteImage("prg.bin", 131072));
    ChooseChip();
    PickWithMouse(AddressBox(5), 3);
    PickWithMouse(DataBox(1), 6);
    for (const Unloadable& file : UnloadableFiles) {
        SCOPED_TRACE(file.Name);
        const std::filesystem::path path = file.Make(folder);
        const std::vector<std::string> controls = DescribeControls(*window);
        const SessionState session = Snapshot(window->Session());
        dialogs->Messages.clear();
        log.clear();

        Open(path);

        ExpectOneMessage(LoadMessage(path, file.Reason));
        EXPECT_EQ(DescribeControls(*window), controls);
        EXPECT_TRUE(Snapshot(window->Session()) == session);
        EXPECT_EQ(std::count(log.begin(), log.end(), QStringLiteral("painted Loading")), 0);
    }
}

TEST_F(ErrorsTest, AFileThatCannotBeLoadedAtStartLeavesTheStartState)
{
    const std::vector<std::string> start = DescribeControls(*window);

    Open(folder / "missing.bin");

    ExpectOneMessage(LoadMessage(folder / "missing.bin", "the file does not exist"));
    EXPECT_EQ(DescribeControls(*window), start);
    EXPECT_EQ(window->Session().ImageSize(), 0);
}

TEST_F(ErrorsTest, APinSetupThatDoesNotFitTheImageIsReportedAndNothingIsWritten)
{
    // The 27C080 setup stays in the boxes for a 27C010 image, whose pin 1 is
    // VPP; wiring CPU line A16 to it moves bytes beyond the image, and
    // choosing the chip keeps that pick in the tables.
    Open(WriteImage("big.bin", 1048576));
    ChooseChip();
    Open(WriteImage("small.bin", 131072));
    ASSERT_TRUE(AddressBox(0).isEnabled());
    PickWithMouse(AddressBox(0), 16);
    ChooseChip();
    const std::vector<std::string> files = folder.Entries();

    SaveTo(folder / "Output.bin");

    ASSERT_EQ(dialogs->Messages.size(), 1u);
    const std::string message = dialogs->Messages[0].Text.toStdString();
    EXPECT_EQ(dialogs->Messages[0].Title, "romwire");
    EXPECT_EQ(message.rfind("The pin setup does not fit this image", 0), 0u) << message;
    EXPECT_NE(message.find("Nothing was saved."), std::string::npos) << message;
    EXPECT_NE(message.find("Open the image again"), std::string::npos) << message;
    EXPECT_EQ(folder.Entries(), files);
    EXPECT_EQ(StatusLabel().text(), "");
}

TEST_F(ErrorsTest, AFileThatCannotBeWrittenIsReportedAndTheStatusIsEmptyAgain)
{
    Open(WriteImage("prg.bin", 131072));
    ChooseChip();
    const std::filesystem::path target = folder / "no-such-folder" / "Output.bin";

    SaveTo(target);

    ASSERT_EQ(dialogs->Messages.size(), 1u);
    const std::string message = dialogs->Messages[0].Text.toStdString();
    EXPECT_EQ(message.rfind("Cannot save \"" + target.string() + "\": the folder does not exist.", 0), 0u) << message;
    EXPECT_NE(message.find("Nothing was saved"), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(StatusLabel().text(), "");

    // The output is kept; saving again to a good place writes it.
    SaveTo(folder / "Output.bin");
    EXPECT_EQ(ReadFile(folder / "Output.bin"), ReadFile(folder / "prg.bin"));
    EXPECT_EQ(dialogs->Messages.size(), 1u);
}

} // namespace
} // namespace romwire::test
