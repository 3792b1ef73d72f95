// SPDX-License-Identifier: GPL-3.0-or-later
// Intel HEX and S-record images in and out of remap and detect. Debian's
// srec_cat (srecord) is the independent reader and writer: what it writes,
// in many shapes, romwire-cli reads to the same bytes, and what romwire-cli
// writes it reads back to the raw image of the same job.

#include "cli_test.h"
#include "load_records.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace romwire::test {
namespace {

// Checks load files from both sides: srec_cat or hand-built records make an input, romwire-cli
// runs on it in the test's folder, and the bytes that come out are compared with an image computed
// in the test or with a raw run of the same job. Most tests loop over a table of cases that share
// that folder, so a later case overwrites files of an earlier one. Seeds rise with each case,
// which keeps a leftover from passing for a fresh result. The last two tests turn to refusals:
// exit status, message and the absence of an output.
class LoadFilesTest : public CliTest {
protected:
    // Runs srec_cat with `args` in the test's folder.
    void SrecCat(const std::string& args) const
    {
        // The `&&` keeps srec_cat from running in some other folder when `cd` fails. Its stderr is
        // dropped, so the command itself is the failure message.
        const std::string command = "cd '" + folder.Path().string() + "' && srec_cat " + args + " 2>/dev/null";
        // ASSERT_EQ returns from this helper only. The test that called it is marked as failed but
        // goes on with its next statement.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // The file `name` with the order of its lines reversed, but for the
    // first `head` and last `tail`.
    void ReverseRecords(const std::string& name, std::size_t head, std::size_t tail)
    {
        // Works on whole lines: getline strips each newline and the loop at the end puts one back
        // after each line. Records are moved, never altered, so their checksums stay right.
        const std::vector<std::uint8_t> bytes = Read(name);
        std::istringstream stream(std::string(bytes.begin(), bytes.end()));
        std::vector<std::string> lines;
        for (std::string line; std::getline(stream, line);)
            lines.push_back(line);
        // At least two lines must lie between head and tail, or the reversal would change nothing
        // and the case would prove nothing. It also keeps the two iterators below from crossing.
        ASSERT_GT(lines.size(), head + tail + 1);
        std::reverse(lines.begin() + std::ptrdiff_t(head), lines.end() - std::ptrdiff_t(tail));
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        PutText(name, text);
    }
};

#ifdef _WIN32
// A macro and not a helper function, because GTEST_SKIP returns from the function it stands in,
// which has to be the test body itself.
#define SKIP_WITHOUT_SREC_CAT() \
    GTEST_SKIP() << "srec_cat, the independent reader and writer of load files, is a Linux program"
#else
// An expression that does nothing, so that the use with its semicolon is a valid statement here
// too.
#define SKIP_WITHOUT_SREC_CAT() static_cast<void>(0)
#endif

// The expected chip image is computed from the bytes that went into srec_cat, so record length,
// address width, gaps and record order must leave no trace in the result.
TEST_F(LoadFilesTest, FilesThatSrecCatWritesAreReadToTheirBytes)
{
    SKIP_WITHOUT_SREC_CAT();
    struct Case {
        std::string_view Part;
        std::string Write; // srec_cat's arguments after the image's
        std::string File;
        std::vector<std::string> Options; // remap's
        std::size_t GapFrom = 0, GapTo = 0; // bytes that the file leaves out
        std::uint8_t Pad = 0xFF;
        std::size_t Reversed = 0; // records left at the file's end when the others are reversed
    };
    // The 27256 case at 0xC000 covers 0xC000 to 0x13FFF, so its addresses cross 64 KiB within one
    // image. The `-crop` cases name image.bin a second time: srec_cat joins 0 to 0xFFF with 0x3000
    // to 0x7FFF and leaves 0x2000 bytes out. One is filled with the default 0xFF, the other with
    // `--pad 0`. The offsets are given once in hexadecimal and once in decimal, where 2147483648
    // is 0x80000000.
    const std::vector<Case> cases = {
        {"27256", "-o f.hex -intel", "f.hex", {}},
        {"27256", "-o f.hex -intel -address-length=2 -obs=16", "f.hex", {}},
        {"27C010", "-o f.hex -intel -address-length=3 -obs=32", "f.hex", {}},
        {"27C010", "-o f.hex -intel -obs=255", "f.hex", {}},
        {"27C080", "-o f.hex -intel", "f.hex", {}},
        {"27256", "-o f.s19 -motorola -address-length=2 -obs=1", "f.s19", {}},
        {"27C010", "-o f.s28 -motorola -address-length=3", "f.s28", {}},
        {"27C010", "-o f.s37 -motorola -address-length=4 -obs=250", "f.s37", {}},
        {"27256", "-offset 0xC000 -o f.hex -intel", "f.hex", {"--offset", "0xC000"}},
        {"27C010", "-offset 0x80000000 -o f.s37 -motorola", "f.s37", {"--offset", "2147483648"}},
        {"27256", "-crop 0 0x1000 image.bin -binary -crop 0x3000 0x8000 -o f.hex -intel", "f.hex", {}, 0x1000, 0x3000},
        {"27256", "-crop 0 0x1000 image.bin -binary -crop 0x3000 0x8000 -o f.s19 -motorola", "f.s19",
         {"--pad", "0"}, 0x1000, 0x3000, 0},
        {"27256", "-o f.hex -intel -address-length=2", "f.hex", {}, 0, 0, 0xFF, 1},
        {"27C010", "-o f.s28 -motorola", "f.s28", {}, 0, 0, 0xFF, 1},
    };
    std::uint32_t seed = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Write);
        const DatasheetChip& chip = Datasheet(c.Part);
        // PutImage gives back the bytes it wrote. The copy is changed below to what romwire-cli
        // should see, while image.bin keeps its data in the gap.
        std::vector<std::uint8_t> image = PutImage("image.bin", chip.Size, ++seed);
        // With GapFrom and GapTo both 0 the range is empty and the image stays as it is.
        std::fill(image.begin() + std::ptrdiff_t(c.GapFrom), image.begin() + std::ptrdiff_t(c.GapTo), c.Pad);
        const PinLines wiring = RandomOneToOne(chip, seed);
        PutText("board.txt", WiringFileText(wiring));
        SrecCat("image.bin -binary " + c.Write);
        // Has to come after srec_cat has written the file and before remap reads it. The first
        // line stays first, and the last stays last because an Intel HEX end-of-file record must
        // end the file. The data records between them then run from high to low addresses.
        if (c.Reversed != 0)
            ReverseRecords(c.File, 1, c.Reversed);
        const CliRun run = Run(Args({"remap", "--wiring", "board.txt", "-o", "chip.bin", c.File}, c.Options));
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(Read("chip.bin"), ChipImage(image, wiring, chip));
    }
}

// Each case runs the same job twice, once to raw chip.bin and once to a load file. srec_cat turns
// the load file back into raw bytes, and the two must be equal.
TEST_F(LoadFilesTest, EveryFileWrittenIsReadBackBySrecCatToTheRawImage)
{
    SKIP_WITHOUT_SREC_CAT();
    struct Case {
        std::string_view Part;
        std::string Output;
        std::vector<std::string> Options;
        std::string Format; // srec_cat's name of it
    };
    // Record sizes that don't divide the image test the edges. With 255, a 27512's 65536 bytes
    // make 257 full records and one of a single byte. With 7, a 27C010 has a record due at 65534,
    // two bytes short of the 64 KiB line that a 16-bit record address can't cross. The last two
    // names say nothing of a load file, so `--output-format` has to decide.
    const std::vector<Case> cases = {
        {"2716", "out.hex", {}, "-intel"},
        {"27256", "out.HEX", {"--record-size", "32"}, "-intel"},
        {"27512", "out.hex", {"--record-size", "255"}, "-intel"},
        {"27C010", "out.hex", {"--record-size", "7"}, "-intel"},
        {"27C080", "out.hex", {}, "-intel"},
        {"27256", "out.s19", {}, "-motorola"},
        {"27C010", "out.s28", {"--record-size", "250"}, "-motorola"},
        {"27C040", "out.s37", {"--record-size", "0x20"}, "-motorola"},
        {"2764", "out.srec", {}, "-motorola"},
        {"27C020", "out.mot", {}, "-motorola"},
        {"27256", "out.bin", {"--output-format", "ihex"}, "-intel"},
        {"27C010", "out.img", {"--output-format", "srec"}, "-motorola"},
    };
    std::uint32_t seed = 70;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Output);
        const DatasheetChip& chip = Datasheet(c.Part);
        PutImage("image.bin", chip.Size, ++seed);
        PutText("board.txt", WiringFileText(RandomOneToOne(chip, seed)));
        // The reference: an output named .bin without a format option is raw.
        const CliRun raw = Run({"remap", "--wiring", "board.txt", "-o", "chip.bin", "image.bin"});
        ASSERT_EQ(raw.Status, 0) << raw.Err;
        const CliRun run = Run(Args({"remap", "--wiring", "board.txt", "-o", c.Output, "image.bin"}, c.Options));
        ASSERT_EQ(run.Status, 0) << run.Err;
        const std::vector<std::uint8_t> written = Read(c.Output);
        // Guards the look at the first byte below, which an empty file doesn't have.
        ASSERT_FALSE(written.empty());
        // Shows that the format asked for was the one written, with a clear failure before
        // srec_cat is given the file.
        EXPECT_EQ(written[0], c.Format == "-intel" ? ':' : 'S');
        SrecCat(c.Output + " " + c.Format + " -o back.bin -binary");
        EXPECT_EQ(Read("back.bin"), Read("chip.bin"));
    }
}

// split reads what srec_cat writes and writes its two chips in the formats
// their names give, which srec_cat reads back to split's raw outputs; merge
// reads those files and writes the word-wide image in its output's format.
TEST_F(LoadFilesTest, SplitAndMergeReadAndWriteLoadFiles)
{
    SKIP_WITHOUT_SREC_CAT();
    struct Output {
        std::string Name;
        std::string Format; // srec_cat's name of it
    };
    struct Case {
        std::string_view Part; // of each chip
        std::string Write;     // srec_cat's arguments after the image's
        std::string File;
        std::vector<std::string> Split, Merge; // their options
        Output Low, High, Merged;
    };
    // The first case takes each format from the file's name. In the third, low.bin and high.img
    // hold Intel HEX, so split needs `--output-format` and merge needs `--input-format` as well.
    // The second mixes an S-record chip with a raw one, where `--record-size` concerns only the
    // load file.
    const std::vector<Case> cases = {
        {"27C010", "-offset 0xC000 -o game.hex -intel", "game.hex", {"--offset", "0xC000"}, {},
         {"low.hex", "-intel"}, {"high.s37", "-motorola"}, {"back.mot", "-motorola"}},
        {"27256", "-o game.s28 -motorola", "game.s28", {"--record-size", "32"}, {"--record-size", "7"},
         {"low.s19", "-motorola"}, {"high.bin", "-binary"}, {"back.hex", "-intel"}},
        {"2716", "-o game.hex -intel", "game.hex", {"--output-format", "ihex"},
         {"--input-format", "ihex", "--output-format", "ihex"},
         {"low.bin", "-intel"}, {"high.img", "-intel"}, {"back.bin", "-intel"}},
    };
    std::uint32_t seed = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Write);
        const DatasheetChip& chip = Datasheet(c.Part);
        // Twice the chip's size, as each of the two chips holds one byte of every 16-bit word.
        const std::vector<std::uint8_t> image = PutImage("image.bin", 2 * chip.Size, ++seed);
        // D0 and D8 change lanes.
        int pin0 = 0;
        for (const auto& [pin, line] : DataPins(chip))
            if (line == 0)
                pin0 = pin;
        // On the low chip that pin is wired to D8 and on the high chip to D0, so each chip holds
        // one bit of the other's byte. split and merge must both get these options, or merge
        // wouldn't undo what split did.
        const std::vector<std::string> order = {"--byte-order", "big", "--low-pin", std::to_string(pin0) + "=D8",
                                                "--high-pin", std::to_string(pin0) + "=D0"};
        // Leaves out `--offset`, even for the case that has one: image.bin is raw and its first
        // byte is the image's first byte.
        const CliRun raw = Run(Args({"split", "image.bin", "--low-output", "raw-low", "--high-output", "raw-high"},
                                    order));
        ASSERT_EQ(raw.Status, 0) << raw.Err;
        SrecCat("image.bin -binary " + c.Write);

        const CliRun split = Run(Args(Args({"split", c.File, "--low-output", c.Low.Name, "--high-output",
                                            c.High.Name},
                                           order),
                                      c.Split));
        ASSERT_EQ(split.Status, 0) << split.Err;
        // Both chips go through the same back-chip file, so each must be compared before the next
        // is converted.
        for (const auto& [output, expected] : {std::pair{c.Low, "raw-low"}, std::pair{c.High, "raw-high"}}) {
            SrecCat(output.Name + " " + output.Format + " -o back-chip -binary");
            EXPECT_EQ(Read("back-chip"), Read(expected)) << output.Name;
        }

        const CliRun merge = Run(Args(Args({"merge", "--low-chip-image", c.Low.Name, "--high-chip-image",
                                            c.High.Name, "-o", c.Merged.Name},
                                           order),
                                      c.Merge));
        ASSERT_EQ(merge.Status, 0) << merge.Err;
        // The merged file's addresses must start at 0 again, even where split's input began at
        // 0xC000. Otherwise srec_cat's raw output would have bytes ahead of the image.
        SrecCat(c.Merged.Name + " " + c.Merged.Format + " -o back-image -binary");
        EXPECT_EQ(Read("back-image"), image);
        // Clears the results so that the next case can't be compared with stale ones. remove
        // returns false for a name that doesn't exist, as low.bin and back.bin don't in the first
        // two cases.
        for (const char* name : {"back-chip", "back-image", "low.bin", "back.bin"})
            std::filesystem::remove(folder / name);
    }
}

// Follows one image through three routes that share a wiring: a batch with a forced output format,
// a batch that goes by the name, and the inverse from standard input.
TEST_F(LoadFilesTest, LoadFilesGoThroughBatchesStandardInputAndTheInverse)
{
    SKIP_WITHOUT_SREC_CAT();
    const DatasheetChip& chip = Datasheet("27C010");
    const std::vector<std::uint8_t> image = PutImage("image.bin", chip.Size, 90);
    const PinLines wiring = RandomOneToOne(chip, 90);
    PutText("board.txt", WiringFileText(wiring));
    SrecCat("image.bin -binary -offset 0x10000 -o game.hex -intel");
    SrecCat("image.bin -binary -o prg.s28 -motorola");
    std::filesystem::create_directory(folder / "burn");

    // The output keeps the input's name, game.hex, but `--output-format bin` outranks the
    // extension, so the file is compared as raw bytes.
    const CliRun batch = Run({"remap", "--wiring", "board.txt", "--offset", "0x10000", "--output-dir", "burn",
                              "--output-format", "bin", "game.hex"});
    ASSERT_EQ(batch.Status, 0) << batch.Err;
    EXPECT_EQ(Read("burn/game.hex"), ChipImage(image, wiring, chip));

    const CliRun named = Run({"remap", "--wiring", "board.txt", "--output-dir", "burn", "prg.s28"});
    ASSERT_EQ(named.Status, 0) << named.Err;
    SrecCat("burn/prg.s28 -motorola -o back.bin -binary");
    EXPECT_EQ(Read("back.bin"), ChipImage(image, wiring, chip));

    // Standard input has no name to take a format from and no `--input-format` is given, so the
    // S-records must be known by their content. The inverse then has to give the CPU's image back.
    const std::vector<std::uint8_t> text = Read("burn/prg.s28");
    const CliRun back = Run({"remap", "--inverse", "--wiring", "board.txt", "-o", "cpu.bin", "-"},
                            WithStandardInput(std::string(text.begin(), text.end())));
    ASSERT_EQ(back.Status, 0) << back.Err;
    EXPECT_EQ(Read("cpu.bin"), image);
}

TEST_F(LoadFilesTest, PadFillsTheGapsWithoutFillTo)
{
    // 0x0000 and 0x0002 given; 0x0001 and the image's last byte are gaps.
    const std::string text = HexRecord(0, 0, {0x11}) + HexRecord(0, 2, {0x33}) + HexRecord(0, 0x7FF, {0x44}) + HexEnd;
    // The record at 0x7FF makes the image 0x800 bytes long, the size of a 2716, without any
    // `--chip` or `--fill-to`.
    PutText("gaps.hex", text);
    // No option must give 0xFF, and `--pad 0x5A` that byte.
    for (const auto& [pad, byte] : {std::pair{std::vector<std::string>{}, std::uint8_t{0xFF}},
                                    std::pair{std::vector<std::string>{"--pad", "0x5A"}, std::uint8_t{0x5A}}}) {
        const CliRun run = Run(Args({"remap", "--pin", "8=A0", "--pin", "7=A1", "-o", "chip.bin", "gaps.hex"}, pad));
        ASSERT_EQ(run.Status, 0) << run.Err;
        // Starts with the pad in all 2048 places, then sets the three bytes that the records give.
        // The other 2045 must come out as the pad.
        std::vector<std::uint8_t> image(0x800, byte);
        image[0] = 0x11;
        image[2] = 0x33;
        image[0x7FF] = 0x44;
        EXPECT_EQ(Read("chip.bin"), ChipImage(image, {{8, "A0"}, {7, "A1"}}, Datasheet("2716")));
    }
}

TEST_F(LoadFilesTest, DetectReadsLoadFiles)
{
    const DatasheetChip& chip = Datasheet("2716");
    std::vector<std::uint8_t> image(chip.Size);
    // Within a page of 256 bytes, the factor 7 is odd and so gives each value once. It alone would
    // repeat in every page, so the page number is added: address 0 holds 0x00 and address 0x100
    // holds 0x01. That lets the upper address lines be told apart.
    for (std::size_t at = 0; at < image.size(); ++at)
        image[at] = std::uint8_t(at * 7 + at / 256);
    const PinLines wiring = {{8, "A0"}, {7, "A1"}};
    const std::vector<std::uint8_t> chipImage = ChipImage(image, wiring, chip);
    std::string cpu;
    // 128 records of 16 bytes, from 0xF800 on. The last starts at 0xFFF0 and ends at 0xFFFF, so
    // 16-bit addresses do without an extended address record.
    for (std::size_t at = 0; at < image.size(); at += 16)
        cpu += HexRecord(0, unsigned(0xF800 + at),
                         std::vector<std::uint8_t>(image.begin() + std::ptrdiff_t(at), image.begin() + std::ptrdiff_t(at + 16)));
    PutText("cpu.hex", cpu + HexEnd);
    WriteFile(folder / "chip.bin", chipImage);
    const CliRun run =
        Run({"detect", "--offset", "0xF800", "--cpu-image", "cpu.hex", "--chip-image", "chip.bin", "-o", "found.txt"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The wiring found is judged by its effect: remap with found.txt must rebuild the chip image
    // that detect was given.
    const CliRun again = Run({"remap", "--wiring", "found.txt", "--offset", "0xF800", "-o", "again.bin", "cpu.hex"});
    ASSERT_EQ(again.Status, 0) << again.Err;
    EXPECT_EQ(Read("again.bin"), chipImage);
}

TEST_F(LoadFilesTest, MalformedFilesAreRefusedWithTheirLineAndReason)
{
    // These valid records are the base of the cases: `one` fills addresses 0 to 3 and `two` fills
    // 4 and 5. A case adds one fault to them, so the line named in the message is the faulty
    // record's.
    const std::string one = HexRecord(0, 0, {1, 2, 3, 4});
    const std::string two = HexRecord(0, 4, {5, 6});
    const std::string s1 = SRecordLine('1', 0, 2, {1, 2, 3});
    const std::string header = SRecordLine('0', 0, 2, {});
    struct Case {
        std::string File;
        std::string Content;
        std::vector<std::string> Options;
        std::string Expected; // after "romwire-cli: "
    };
    // Ends are inclusive: three bytes from 0x7FFE end at 0x8000, one past a 27C256. Columns count
    // from 1 with the colon, so the "x" after eleven characters is at 12. A file without its end
    // record is reported one line past its last. In the overlap case address 2 repeats the value 3
    // and passes, and only address 3, with 9 against 4, is refused. The expected checksum is cut
    // from the good record, whose last three characters are two digits and a newline: for `two`
    // that is EF.
    const std::vector<Case> cases = {
        {"a.hex", one + WithChecksum(two, 0) + HexEnd, {},
         "\"a.hex\":2: checksum 0x00, but the record's bytes give 0x" + two.substr(two.size() - 3, 2)},
        {"a.hex", one + "hello\n" + HexEnd, {}, "\"a.hex\":2: malformed line: a record starts with \":\""},
        {"a.hex", one + two + ":0400080001x20304E7\n" + HexEnd, {},
         "\"a.hex\":3: malformed line: the character at column 12 is no hexadecimal digit"},
        {"a.hex", one + two.substr(0, two.size() - 2) + "\n" + HexEnd, {},
         "\"a.hex\":2: malformed line: an odd number of hexadecimal digits, so the last byte is cut short"},
        {"a.hex", one + ":0200040005F5\n" + HexEnd, {},
         "\"a.hex\":2: malformed line: the record holds 6 bytes, but its byte count makes it 7 bytes"},
        {"a.hex", one + HexRecord(6, 0, {}) + HexEnd, {}, "\"a.hex\":2: unknown record type 06"},
        {"a.hex", one + HexRecord(4, 0, {0, 0, 0}) + HexEnd, {},
         "\"a.hex\":2: malformed line: a record of type 04 holds 2 bytes of data, this one 3"},
        {"a.hex", one + two, {},
         "\"a.hex\":3: the file ends without an end-of-file record (type 01), so it may be cut short"},
        {"a.hex", HexRecord(0, 0xC004, {1}) + HexRecord(0, 0xC000, {1}) + HexEnd, {},
         "\"a.hex\":2: the lowest address is 0xC000, not 0; --offset 0xC000 reads it as the image's first byte"},
        {"a.hex", HexRecord(0, 0xC000, {1}) + HexRecord(0, 0xB000, {1}) + HexEnd, {"--offset", "0xC000"},
         "\"a.hex\":2: the record starts at address 0xB000, below --offset 0xC000"},
        {"a.hex", one + HexRecord(0, 0x7FFE, {1, 2, 3}) + HexEnd, {"--chip", "27C256"},
         "\"a.hex\":2: the record ends at address 0x8000, past the 32768 bytes that the 27C256 holds"},
        {"a.hex", HexRecord(0, 0xC000, {1}) + HexRecord(0, 0xFFFF, {1, 2}) + HexEnd,
         {"--fill-to", "27C128", "--offset", "0xC000"},
         "\"a.hex\":2: the record ends at address 0x10000, past the 16384 bytes that the 27C128 holds from --offset "
         "0xC000"},
        {"a.hex", one + HexRecord(4, 0, {1, 0}) + HexRecord(0, 0, {1}) + HexEnd, {},
         "\"a.hex\":3: the record ends at address 0x1000000, past the 16777216 bytes that an image can hold"},
        {"a.hex", one + two + HexRecord(0, 2, {3, 9}) + HexEnd, {},
         "\"a.hex\":3: the record gives 0x09 for address 0x0003, which line 1 gives as 0x04"},
        {"a.hex", HexEnd, {}, "\"a.hex\":1: the file holds no data"},
        {"a.s19", header + s1 + WithChecksum(s1, 0x12), {},
         "\"a.s19\":3: checksum 0x12, but the record's bytes give 0x" + s1.substr(s1.size() - 3, 2)},
        {"a.s19", header + s1 + s1 + SRecordLine('5', 3, 2, {}), {},
         "\"a.s19\":4: the count record says 3 data records, but 2 come before it"},
        {"a.s19", header + s1 + SRecordLine('4', 0, 2, {}), {}, "\"a.s19\":3: unknown record type S4"},
        {"a.s19", header + s1 + SRecordLine('9', 0, 3, {}), {},
         "\"a.s19\":3: malformed line: an S9 record holds 2 bytes of address, this one 3"},
        {"a.s19", header + "S10200FD\n", {},
         "\"a.s19\":2: malformed line: an S1 record holds at least 2 bytes of address, this one 1"},
        {"a.s19", header + s1 + "S\n", {},
         "\"a.s19\":3: malformed line: a record starts with \"S\" and the digit of its type"},
        {"a.s19", header + SRecordLine('9', 0, 2, {}), {}, "\"a.s19\":2: the file holds no data"},
        {"raw.bin", "binary image\n", {"--input-format", "ihex"},
         "\"raw.bin\":1: malformed line: a record starts with \":\""},
        {"-", one + WithChecksum(two, 0x99) + HexEnd, {},
         "standard input:2: checksum 0x99, but the record's bytes give 0x" + two.substr(two.size() - 3, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        // A "-" case gets its content through standard input, and its message starts with
        // `standard input` without quotes.
        const bool standardInput = c.File == "-";
        if (!standardInput)
            PutText(c.File, c.Content);
        const CliRun run = Run(Args({"remap", "--pin", "10=A1", "--pin", "9=A0", "-o", "chip.bin", c.File}, c.Options),
                               standardInput ? WithStandardInput(c.Content) : CliSetting{});
        // Bad file content exits with 1, whereas the bad options of the next test exit with 2.
        EXPECT_EQ(run.Status, 1);
        // The whole of stderr is compared, so the first fault must be the only one reported.
        EXPECT_EQ(run.Err, "romwire-cli: " + c.Expected + "\nromwire-cli: nothing was written\n");
        // No case here may create chip.bin, so one file written by mistake would fail the cases
        // after it too.
        EXPECT_FALSE(std::filesystem::exists(folder / "chip.bin"));
    }
}

TEST_F(LoadFilesTest, TheLoadFileOptionsAreCheckedBeforeAnyWork)
{
    PutImage("image.bin", Size27C010, 95);
    // The option takes format names, not extensions, so "hex" and "s19" are refused. 0x100000000
    // is one past the largest 32-bit address. The limit of 250 follows from the S-record count
    // byte: 255 less four address bytes and one checksum byte. 251 is thus within the option's own
    // range and fails only together with the S-record format.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--input-format", "hex"}, "--input-format: expected bin, ihex or srec, found \"hex\""},
        {{"--output-format", "s19"}, "--output-format: expected bin, ihex or srec, found \"s19\""},
        {{"--offset", "0x1G"}, "--offset: expected an address, 0 to 0xFFFFFFFF, found \"0x1G\""},
        {{"--offset", "0x100000000"}, "--offset: expected an address, 0 to 0xFFFFFFFF, found \"0x100000000\""},
        {{"--record-size", "0"}, "--record-size: expected 1 to 255, found \"0\""},
        {{"--record-size", "256"}, "--record-size: expected 1 to 255, found \"256\""},
        {{"--record-size", "251", "--output-format", "srec"},
         "--record-size 251 is more than an S-record record holds, 250 data bytes, so \"out.bin\" cannot be written"},
    };
    for (const auto& [options, message] : cases) {
        const CliRun run = Run(Args({"remap", "--pin", "10=A1", "-o", "out.bin", "image.bin"}, options));
        EXPECT_EQ(run.Status, 2) << message;
        ExpectLinesInOrder(run.Err, {"romwire-cli: " + message});
        EXPECT_FALSE(std::filesystem::exists(folder / "out.bin")) << message;
    }
    // In a batch, each output's name gives its format.
    std::filesystem::create_directory(folder / "burn");
    // Raw bytes under an S-record name. `--input-format bin` settles how it is read, but its
    // output in burn is still an S-record file by its name, and there 252 is too much.
    PutImage("game.s19", Size27C010, 96);
    const CliRun batch = Run({"remap", "--pin", "10=A1", "--input-format", "bin", "--record-size", "252",
                              "--output-dir", "burn", "image.bin", "game.s19"});
    EXPECT_EQ(batch.Status, 2);
    ExpectLinesInOrder(batch.Err, {"romwire-cli: --record-size 252 is more than an S-record record holds, 250 data "
                                   "bytes, so \"" + InFolder("burn", "game.s19") + "\" cannot be written"});
    // The three are image.bin, game.s19 and burn, so no run has left an output beside them.
    EXPECT_EQ(folder.Entries().size(), 3u);
}

} // namespace
} // namespace romwire::test
