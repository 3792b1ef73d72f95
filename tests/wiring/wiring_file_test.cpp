// SPDX-License-Identifier: GPL-3.0-or-later
#include "wiring_file.h"

#include "failure_of.h"
#include "test_files.h"
#include "user_error.h"
#include "wiring_problem_text.h"
#include "wiring_text.h"

#include <cerrno>

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace romwire {
namespace {

using test::FailureOf;

class WiringFileTest : public ::testing::Test {
protected:
    // Creates the file inside the test's own folder and returns its full path, so that it can be
    // written and read in one expression.
    std::filesystem::path Put(const std::string& name, const std::string& text)
    {
        test::WriteTextFile(folder / name, text);
        return folder / name;
    }

    // GoogleTest makes a new fixture object for each test, so the folder's entries are those of
    // one test alone.
    test::TempFolder folder;
};

// In the first text the byte-order mark is a literal of its own, because the digits of "12=A1"
// would otherwise be read as part of the hex escape before them.
TEST_F(WiringFileTest, ReadsTheWiringAsEditorsSaveIt)
{
    Wiring expected;
    expected.Connect(12, {LineKind::Address, 1});
    expected.Connect(13, {LineKind::Data, 0});
    // A byte-order mark and CRLF line ends, as some Windows editors save them.
    EXPECT_EQ(ReadWiringFile(Put("bom.txt", "\xEF\xBB\xBF" "12=A1\r\n13=D0\r\n")), expected);
    // The last line has no line end and must still be read.
    EXPECT_EQ(ReadWiringFile(Put("plain.txt", "# board\n12=A1\n13=D0")), expected);
    // An empty file is a wiring that states no pin, not an error.
    EXPECT_EQ(ReadWiringFile(Put("empty.txt", "")), Wiring{});
}

TEST_F(WiringFileTest, WhatIsNoWiringFileIsRefusedWithTheRealReason)
{
    std::filesystem::create_directory(folder / "folder.txt");
    // One byte over the limit, the smallest size that must be refused.
    Put("big.txt", std::string(MaxWiringFileSize + 1, '#'));
    using Cause = FileReason::Cause;
    const auto because = [](Cause cause) {
        FileReason reason;
        reason.Why = cause;
        return reason;
    };
    // Reasons are compared whole, so the size, the limit and the kind of file must be filled in
    // besides the cause.
    FileReason tooLarge = because(Cause::TooLarge);
    tooLarge.Size = MaxWiringFileSize + 1;
    tooLarge.Limit = MaxWiringFileSize;
    tooLarge.Kind = FileKind::WiringFile;
    std::vector<std::pair<std::filesystem::path, FileReason>> cases = {
        {folder / "missing.txt", because(Cause::FileMissing)},
        {folder / "folder.txt", because(Cause::IsFolder)},
        {folder / "big.txt", tooLarge},
    };
#if defined(_WIN32)
    // A device, which reads like an endless or empty file.
    cases.push_back({"NUL", because(Cause::NotRegular)});
#else
    ASSERT_EQ(::mkfifo((folder / "fifo.txt").c_str(), 0600), 0);
    // The link's target is relative to its own folder, so it points at itself and resolving any
    // path through it fails with ELOOP.
    std::filesystem::create_directory_symlink("loop", folder / "loop");
    cases.push_back({folder / "fifo.txt", because(Cause::NotRegular)}); // and the open did not wait for a writer
    cases.push_back({"/dev/zero", because(Cause::NotRegular)});
    // Here the system's error code is what tells the reason; Why keeps its default.
    FileReason loop;
    loop.Error = std::error_code(ELOOP, std::generic_category());
    cases.push_back({folder / "loop" / "x.txt", loop});
#endif
    for (const auto& [path, reason] : cases) {
        try {
            ReadWiringFile(path);
            // Reached only when nothing was thrown. It does not end the test, so the remaining
            // cases still run.
            ADD_FAILURE() << path << " was read";
        } catch (const UserError& error) {
            EXPECT_EQ(error.Kind(), UserError::Failure::LoadFailed);
            EXPECT_EQ(error.Path(), path);
            EXPECT_EQ(error.Reason(), reason) << path;
        }
    }
}

TEST_F(WiringFileTest, TextThatIsNoWiringNamesTheFileAndTheLine)
{
    // The first line is valid and the second is not, so the ":2:" expected below also shows that
    // lines are counted from 1.
    const auto path = Put("board.txt", "12=A1\n13=Q1\n");
    EXPECT_EQ(WiringTextErrorText(FailureOf<WiringTextError>([&] { ReadWiringFile(path); }).value()),
              std::string("\"").append(path.string()) + "\":2: expected a CPU line, A0 to A19 or D0 to D15, after \"=\", found \"Q1\"");
}

TEST_F(WiringFileTest, AWrittenWiringReadsBackAndReplacesTheFileWhole)
{
    Wiring wiring;
    wiring.Connect(31, {LineKind::Address, 0});
    wiring.Connect(12, {LineKind::Address, 18});
    wiring.Connect(21, {LineKind::Data, 3});
    // The old content is much longer than the new, so any of it left behind the written text would
    // show in the byte comparison.
    const auto path = Put("board.txt", std::string(5000, '#'));

    WriteWiringFile(path, wiring);

    EXPECT_EQ(ReadWiringFile(path), wiring);
    const std::vector<std::uint8_t> bytes = test::ReadFile(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), FormatWiringText(wiring));
    // No helper file may stay beside the written one.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"board.txt"});
}

TEST_F(WiringFileTest, AWiringThatCannotBeWrittenNamesTheFileAndTheReason)
{
    const auto path = folder / "no-such-folder" / "board.txt";
    try {
        WriteWiringFile(path, Wiring{});
        ADD_FAILURE() << path << " was written";
    } catch (const UserError& error) {
        EXPECT_EQ(error.Kind(), UserError::Failure::WriteFailed);
        EXPECT_EQ(error.Path(), path);
        EXPECT_EQ(error.Reason().Why, FileReason::Cause::FolderMissing);
    }
    // The failed write must not have created the missing folder either.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{});
}

} // namespace
} // namespace romwire
