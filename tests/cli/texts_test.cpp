// SPDX-License-Identifier: GPL-3.0-or-later
// romwire-cli's texts built in process, from the library: the wrapping of
// --help, lists in sentences, the quoting of names, the package drawing of show, the wording of a
// wiring that is not one-to-one for each use, and of the engine's failures.

#include "checksum_line.h"
#include "diagnostics.h"
#include "file_reason_text.h"
#include "help_formatter.h"
#include "output_rules.h"
#include "package_text.h"
#include "path_text.h"
#include "quoted.h"
#include "system_reason.h"
#include "user_error.h"
#include "wiring_report.h"
#include "wiring_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <sstream>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace romwire::cli {
namespace {

// Blank lines inside the text come back as "" and count, which the line numbers in the package
// test rely on; a closing newline adds no line.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Pin 1 becomes "01" and pin 28 stays "28", the width at which the drawing shows pin numbers.
std::string TwoDigits(int number) { return (number < 10 ? "0" : "") + std::to_string(number); }

// Takes PIN=LINE texts, as --pin does, and connects them in the order given. Pins that are not
// named keep what a new Wiring gives them, so an empty list equals Wiring().
Wiring WiringOf(const std::vector<std::string>& pins)
{
    Wiring wiring;
    for (const std::string& text : pins) {
        const PinAssignment assignment = ParsePinAssignment(text);
        wiring.Connect(assignment.Pin, assignment.Line);
    }
    return wiring;
}

TEST(TextsTest, WrapTextBreaksAtBlanksWithinTheWidth)
{
    struct Case {
        std::string Text;
        std::size_t Width;
        std::string Wrapped;
    };
    // The width is inclusive: "one two" is 7 characters, so it fits in 7 and is broken at 6.
    // Newlines in the text stay, runs of blanks shrink to one, and blanks at either end go.
    const std::vector<Case> cases = {
        {"one two three", 7, "one two\nthree"},
        {"one two three", 6, "one\ntwo\nthree"},
        {"a longword b", 4, "a\nlongword\nb"}, // too long for any line: a line of its own
        {"kept\nbreaks here", 20, "kept\nbreaks here"},
        {"  many   blanks  ", 20, "many blanks"},
        {"", 10, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapText(c.Text, c.Width), c.Wrapped) << c.Text << " at " << c.Width;
}

TEST(TextsTest, EnumerationPutsTheWordBeforeTheLastItemOnly)
{
    // No item gives an empty text and a single one stands without the word. From three items on,
    // commas part all but the last two, with none before the word.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, ""},
        {{"2716"}, "2716"},
        {{"2716", "2732"}, "2716 or 2732"},
        {{"2716", "2732", "2764"}, "2716, 2732 or 2764"},
    };
    for (const auto& [items, text] : cases)
        EXPECT_EQ(Enumeration(items, "or"), text);
}

TEST(TextsTest, NamesAreQuotedWithWhatWouldMisleadEscaped)
{
    // Newline, return and tab have short escapes; other control characters, 0x7f among them,
    // become \x and two lower-case digits. The text that starts with a null byte is built with its
    // length, 4, since the constructor without one would stop at that byte and leave the case
    // empty.
    const std::pair<std::string, std::string> cases[] = {
        {"game.bin", "\"game.bin\""},
        {"", "\"\""},
        {"sp\xC3\xA4t \xE2\x82\xAC.bin", "\"sp\xC3\xA4t \xE2\x82\xAC.bin\""}, // UTF-8 stays as it is
        {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
        {"\x1b[2J\x7f", "\"\\x1b[2J\\x7f\""},
        {std::string("\0\x01\x1f ", 4), "\"\\x00\\x01\\x1f \""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\n", "\"back\\\\n\""}, // a backslash and an "n", not a newline
    };
    for (const auto& [text, quoted] : cases) {
        EXPECT_EQ(Quoted(text), quoted);
#if !defined(_WIN32)
        // A path must be quoted just as the same name given as text.
        EXPECT_EQ(Quoted(PathFromUtf8(text)), quoted);
#endif
    }
#if defined(_WIN32)
    // There '\\' separates folders, and no name holds a control character.
    EXPECT_EQ(Quoted(PathFromUtf8("out\\game.bin")), "\"out\\game.bin\"");
#endif
}

// Each field at its full width, leading zeros kept; a name as given unless
// it would break the line or could be taken for a quoted one.
TEST(TextsTest, AChecksumLineHoldsFixedWidthFieldsAndTheNameOnOneLine)
{
    ImageSums sums;
    sums.Size = 2048;
    // The sum and the CRC32 are chosen with leading zeros: printed without padding they would
    // shrink to "fe" and "abcd".
    sums.Sum16 = 0x00fe;
    sums.Crc32 = 0x0000abcd;
    // 0x0f has a zero as its first digit, so a byte printed without padding would shorten the
    // field. The last byte differs to fix the order: the digits must end in "a0", not start with
    // it.
    sums.Sha256.fill(0x0f);
    sums.Sha256.back() = 0xa0;
    std::string sha;
    // 31 bytes of "0f" and the closing "a0" make 32 bytes, or 64 digits.
    for (std::size_t i = 0; i < 31; ++i)
        sha += "0f";
    sha += "a0";
    // Blanks alone do not bring quotes. A control character does, and so does a quote at the very
    // start; the last case shows that quotes further in leave the name as it is.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"game.bin", "game.bin"},
        {"odd name .bin", "odd name .bin"},
        {"-", "-"},
        {"two\nlines.bin", "\"two\\nlines.bin\""},
        {"tab\there.bin", "\"tab\\there.bin\""},
        {"\"quoted\".bin", "\"\\\"quoted\\\".bin\""},
        {"in \"quotes\".bin", "in \"quotes\".bin"},
    };
    for (const auto& [name, shown] : names)
        EXPECT_EQ(ChecksumLine(sums, PathFromUtf8(name)), "2048 00fe 0000abcd " + sha + " " + shown) << name;
}

TEST(TextsTest, NothingWrittenIsSaidOfFilesOnly)
{
    // For a file the remark is a second line of the same message, joined by a newline.
    EXPECT_EQ(NothingWritten("cannot write", "out.bin"), "cannot write\nnothing was written");
    // Standard output may already hold part of the output.
    EXPECT_EQ(NothingWritten("cannot write", "-"), "cannot write");
}

TEST(TextsTest, EveryPackageIsDrawnPinByPinAndOnlyRewiredPinsAreMarked)
{
    for (const ChipPinout& chip : ChipPinouts) {
        SCOPED_TRACE(chip.DisplayName);
        // A wiring without changes is drawn first. It serves as the reference for the number of
        // lines and must hold no star in a pin row.
        const std::vector<std::string> unchanged = LinesOf(PackageText(Wiring(), chip, ""));
        EXPECT_EQ(unchanged.front(), std::string(chip.DisplayName) + ", seen from above");
        // The title, a blank, the heading, the two edges and a row per pair of pins.
        ASSERT_EQ(unchanged.size(), 5 + std::size_t(chip.PinCount / 2));
        for (std::size_t row = 0; row < std::size_t(chip.PinCount / 2); ++row) {
            const std::string& line = unchanged[4 + row];
            EXPECT_EQ(line.find('*'), std::string::npos) << line;
            const std::string numbers = "| " + TwoDigits(int(row) + 1) + "      " + TwoDigits(chip.PinCount - int(row)) + " |";
            EXPECT_NE(line.find(numbers), std::string::npos) << line;
        }

        // The first address pin takes A1: its row and the note say so.
        const int pin = PinOfLine(chip, PinFunction::AddressLine, 0);
        // A1 now reaches two pins, its own and this one. The star belongs to the rewired pin
        // alone, so the row of A1's own pin must stay without it.
        const std::vector<std::string> crossed =
            LinesOf(PackageText(WiringOf({std::to_string(pin) + "=A1"}), chip, ""));
        // The drawing keeps its size and two lines follow it, the note being the last.
        ASSERT_EQ(crossed.size(), unchanged.size() + 2);
        for (std::size_t line = 0; line < unchanged.size(); ++line) {
            const std::size_t row = line - 4;
            // The last line of the drawing is the lower edge and is left out. The pin can be on
            // either side: pin 10 of 28 is on the left of row 9, while pin 19 would be on the
            // right of the same row.
            const bool pinsRow = line >= 4 && line < unchanged.size() - 1
                              && (int(row) + 1 == pin || chip.PinCount - int(row) == pin);
            // Comparing the two truths checks both ways: the star must be in the pin's row and in
            // no other line of the drawing.
            EXPECT_EQ(crossed[line].find("A1*") != std::string::npos, pinsRow) << crossed[line];
        }
        EXPECT_EQ(crossed.back(), "  * takes a CPU line other than its native line");
    }
}

TEST(TextsTest, AWiringThatIsNotOneToOneIsWordedForItsUse)
{
    // Stops tells which list of the report must hold the lines: Errors when the rule refuses the
    // wiring, Warnings when the work goes on.
    struct Case {
        const ChipPinout* Chip;
        OneToOneRule Rule;
        bool Stops;
        std::string Heading;
    };
    // The same wiring under each rule, so that only the heading may change. The last case has no
    // chip to name and speaks of the image's size instead.
    const std::vector<Case> cases = {
        {FindPinoutByPartNumber("27C040"), OneToOneRule::Warn, false,
         "game.bin: the wiring is not one-to-one on the 27C040, so the output loses bytes or bits (--strict refuses "
         "such a wiring):"},
        {FindPinoutByPartNumber("27C040"), OneToOneRule::Refuse, true,
         "game.bin: the wiring is not one-to-one on the 27C040, which --strict refuses:"},
        {FindPinoutByPartNumber("27C040"), OneToOneRule::NeedForInverse, true,
         "game.bin: --inverse needs a one-to-one wiring, and this one is not one-to-one on the 27C040:"},
        {&AnySizePinout, OneToOneRule::Refuse, true,
         "game.bin: the wiring is not one-to-one for an image of no chip's size, which --strict refuses:"},
    };
    // Pin 5 is A7 on the 32-pin package: A6 then reaches two pins, A7 none.
    const Wiring wiring = WiringOf({"5=A6"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Heading);
        const WiringReport report = CheckWiringFor(wiring, *c.Chip, "", "game.bin: ", c.Rule);
        const std::vector<std::string>& lines = c.Stops ? report.Errors : report.Warnings;
        // The other list must stay empty, or a mere warning could stop the command as well.
        EXPECT_TRUE((c.Stops ? report.Warnings : report.Errors).empty());
        // The prefix is put before each line, not just the heading, and the details are set in by
        // two more blanks.
        EXPECT_EQ(lines, (std::vector<std::string>{c.Heading, "game.bin:   A6 reaches pins 5 and 6",
                                                   "game.bin:   A7 reaches no pin"}));
    }
}

TEST(TextsTest, EveryReasonForAFileFailureIsWorded)
{
    using Cause = FileReason::Cause;
    // Size and limit default to 0 for the causes whose text gives no figures, and the kind to an
    // image, so a case names only what its wording depends on.
    const auto because = [](Cause cause, std::uintmax_t size = 0, std::uintmax_t limit = 0,
                            FileKind kind = FileKind::Image) {
        FileReason reason;
        reason.Why = cause;
        reason.Size = size;
        reason.Limit = limit;
        reason.Kind = kind;
        return reason;
    };
    // TooLarge uses all the fields: the size, the limit, and the kind, which turns "image" into
    // "wiring file". 65537 is the smallest length over that limit. NoMemoryForTables takes its
    // figure from Size and leaves the limit at 0.
    const std::vector<std::pair<FileReason, std::string>> cases = {
        {because(Cause::FileMissing), "the file does not exist"},
        {because(Cause::FolderMissing), "the folder does not exist"},
        {because(Cause::IsFolder), "it is a folder, not a file"},
        {because(Cause::FolderInTheWay), "a folder of that name is in the way"},
        {because(Cause::NotRegular), "it is not a regular file"},
        {because(Cause::TooLarge, 20000000, 16777216),
         "the file is 20000000 bytes long, and no image over 16777216 bytes can be loaded"},
        {because(Cause::TooLarge, 65537, 65536, FileKind::WiringFile),
         "the file is 65537 bytes long, and no wiring file over 65536 bytes can be loaded"},
        {because(Cause::NoMemory), "there is not enough memory to load it"},
        {because(Cause::NoMemoryForTables, 117440512),
         "there is not enough memory for its 117440512 bytes of bit tables"},
        {because(Cause::MadeUpWhileRead),
         "its length cannot be known before reading, as it is made up while it is read"},
        {because(Cause::ChangedWhileRead), "the file changed in length while it was read"},
        {because(Cause::Empty), "the file is empty"},
    };
    for (const auto& [reason, text] : cases)
        EXPECT_EQ(FileReasonText(reason), text);
}

// The system's refusals read alike on every system: in Linux's words, with a
// lower-case start.
TEST(TextsTest, TheSystemsReasonsReadAlikeEverywhere)
{
    // Not const, because the block for Windows adds its own cases. The errno values belong to the
    // generic category.
    std::vector<std::pair<std::error_code, std::string>> cases = {
        {std::error_code(EACCES, std::generic_category()), "permission denied"},
        {std::error_code(ENAMETOOLONG, std::generic_category()), "file name too long"},
        {std::error_code(ENOSPC, std::generic_category()), "no space left on device"},
    };
#if defined(_WIN32)
    // These are codes of Windows itself, in the system category, and must end in the same words as
    // errno values do. Two different codes for a file held by another program share one text.
    const std::vector<std::pair<DWORD, std::string>> windows = {
        {ERROR_ACCESS_DENIED, "permission denied"},
        {ERROR_FILE_NOT_FOUND, "no such file or directory"},
        {ERROR_HANDLE_DISK_FULL, "no space left on device"},
        {ERROR_FILENAME_EXCED_RANGE, "file name too long"},
        {ERROR_WRITE_PROTECT, "read-only file system"},
        {ERROR_OUTOFMEMORY, "cannot allocate memory"},
        {ERROR_SHARING_VIOLATION, "another program has the file open"},
        {ERROR_LOCK_VIOLATION, "another program has the file open"},
    };
    // A DWORD is unsigned and std::error_code takes an int, hence the cast.
    for (const auto& [code, text] : windows)
        cases.emplace_back(std::error_code(static_cast<int>(code), std::system_category()), text);
#endif
    for (const auto& [code, text] : cases)
        EXPECT_EQ(SystemReason(code), text) << code.value();
    // Only Error is set here and the cause keeps its default; the text must then be the system's
    // reason and nothing more.
    FileReason refused;
    refused.Error = std::error_code(EACCES, std::generic_category());
    EXPECT_EQ(FileReasonText(refused), "permission denied");
}

TEST(TextsTest, EngineFailuresNameTheFileOrTheByteThatLeavesTheImage)
{
    // One reason serves both failures, which shows that "cannot read" or "cannot write" comes from
    // the kind of UserError and the rest from the reason.
    FileReason missing;
    missing.Why = FileReason::Cause::FileMissing;
    EXPECT_EQ(UserErrorText(UserError::LoadFailed("rom.bin", missing)),
              "cannot read \"rom.bin\": the file does not exist");
    EXPECT_EQ(UserErrorText(UserError::WriteFailed("out.bin", missing)),
              "cannot write \"out.bin\": the file does not exist");
    // The three numbers are the address the byte comes from, the address it goes to and the
    // image's size. With 2046 bytes the last address is 2045, so 2046 is the first one outside.
    EXPECT_EQ(UserErrorText(UserError::DoesNotFit({1023, 2046, 2046})),
              "the wiring moves the byte at address 1023 to address 2046, beyond the image's 2046 bytes");
    // A size of 1 turns "bytes" into "byte".
    EXPECT_EQ(UserErrorText(UserError::DoesNotFit({0, 2, 1})),
              "the wiring moves the byte at address 0 to address 2, beyond the image's 1 byte");
}

} // namespace
} // namespace romwire::cli
