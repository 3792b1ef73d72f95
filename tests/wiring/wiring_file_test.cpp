#include "wiring_file.h"

#include "failure_of.h"
#include "test_files.h"
#include "wiring_text.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace romwire {
namespace {

using test::FailureOf;

class WiringFileTest : public ::testing::Test {
protected:
    std::filesystem::path Put(const std::string& name, const std::string& text)
    {
        test::WriteTextFile(folder / name, text);
        return folder / name;
    }

    test::TempFolder folder;
};

TEST_F(WiringFileTest, ReadsTheWiringAsEditorsSaveIt)
{
    Wiring expected;
    expected.Connect(12, {LineKind::Address, 1});
    expected.Connect(13, {LineKind::Data, 0});
    // A byte-order mark and CRLF line ends, as some Windows editors save them.
    EXPECT_EQ(ReadWiringFile(Put("bom.txt", "\xEF\xBB\xBF" "12=A1\r\n13=D0\r\n")), expected);
    EXPECT_EQ(ReadWiringFile(Put("plain.txt", "# board\n12=A1\n13=D0")), expected);
    EXPECT_EQ(ReadWiringFile(Put("empty.txt", "")), Wiring{});
}

TEST_F(WiringFileTest, WhatIsNoWiringFileIsRefusedWithTheRealReason)
{
    std::filesystem::create_directory(folder / "folder.txt");
    Put("big.txt", std::string(MaxWiringFileSize + 1, '#'));
    std::vector<std::pair<std::filesystem::path, std::string>> cases = {
        {folder / "missing.txt", "the file does not exist"},
        {folder / "folder.txt", "it is a folder, not a file"},
        {folder / "big.txt", "the file is 65537 bytes long, and no wiring file over 65536 bytes can be loaded"},
    };
#if defined(_WIN32)
    // A device, which reads like an endless or empty file.
    cases.push_back({"NUL", "it is not a regular file"});
#else
    ASSERT_EQ(::mkfifo((folder / "fifo.txt").c_str(), 0600), 0);
    std::filesystem::create_directory_symlink("loop", folder / "loop");
    cases.push_back({folder / "fifo.txt", "it is not a regular file"}); // and the open did not wait for a writer
    cases.push_back({"/dev/zero", "it is not a regular file"});
    cases.push_back({folder / "loop" / "x.txt", "too many levels of symbolic links"});
#endif
    for (const auto& [path, reason] : cases) {
        try {
            ReadWiringFile(path);
            ADD_FAILURE() << path << " was read";
        } catch (const RemapError& error) {
            EXPECT_EQ(error.Kind(), RemapError::Kind::LoadFailed);
            EXPECT_EQ(error.Path(), path);
            EXPECT_EQ(error.Reason(), reason) << path;
        }
    }
}

TEST_F(WiringFileTest, TextThatIsNoWiringNamesTheFileAndTheLine)
{
    const auto path = Put("board.txt", "12=A1\n13=Q1\n");
    EXPECT_EQ(FailureOf<WiringTextError>([&] { ReadWiringFile(path); }),
              path.string() + ":2: expected a CPU line, A0 to A19 or D0 to D7, after \"=\", found \"Q1\"");
}

TEST_F(WiringFileTest, AWrittenWiringReadsBackAndReplacesTheFileWhole)
{
    Wiring wiring;
    wiring.Connect(31, {LineKind::Address, 0});
    wiring.Connect(12, {LineKind::Address, 18});
    wiring.Connect(21, {LineKind::Data, 3});
    const auto path = Put("board.txt", std::string(5000, '#'));

    WriteWiringFile(path, wiring);

    EXPECT_EQ(ReadWiringFile(path), wiring);
    const std::vector<std::uint8_t> bytes = test::ReadFile(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), FormatWiringText(wiring));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"board.txt"});
}

TEST_F(WiringFileTest, AWiringThatCannotBeWrittenNamesTheFileAndTheReason)
{
    const auto path = folder / "no-such-folder" / "board.txt";
    try {
        WriteWiringFile(path, Wiring{});
        ADD_FAILURE() << path << " was written";
    } catch (const RemapError& error) {
        EXPECT_EQ(error.Kind(), RemapError::Kind::WriteFailed);
        EXPECT_EQ(error.Path(), path);
        EXPECT_EQ(error.Reason(), "the folder does not exist");
    }
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{});
}

} // namespace
} // namespace romwire
