// SPDX-License-Identifier: GPL-3.0-or-later
// sum, and the same line from remap --verbose for each output. The CRC32 and
// SHA-256 values themselves are held against gzip and sha256sum by
// checksums_check.sh; here the size and 16-bit sum are worked out in the
// test, and the lines of remap against sum's of the files written.

#include "cli_test.h"
#include "load_records.h"

#include <algorithm>
#include <numeric>
#include <sstream>

namespace romwire::test {
namespace {

using SumTest = CliTest;

// The fields of a checksum line, split at the first four blanks.
struct SumLine {
    // All five stay text, so leading zeros and letter case survive for LinesOf to check, and Size
    // is compared with what std::to_string gives.
    std::string Size, Sum16, Crc32, Sha256, Name;
};

// Both halves are needed: an empty text holds no wrong character and would pass the second alone,
// while the length alone would let "00FE" through with its capitals.
bool IsLowerHex(const std::string& text, std::size_t digits)
{
    return text.size() == digits && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A line of the wrong shape is recorded as a failure but still returned, so the caller's count of
// lines stays that of the output. A missing newline after the last line goes unnoticed here,
// because std::getline returns that line too.
std::vector<SumLine> LinesOf(const std::string& out)
{
    std::vector<SumLine> lines;
    std::istringstream stream(out);
    for (std::string text; std::getline(stream, text);) {
        SumLine line;
        std::istringstream fields(text);
        fields >> line.Size >> line.Sum16 >> line.Crc32 >> line.Sha256;
        // Reading Sha256 stops before the blank that follows it. Unless that one blank is taken
        // here, the name would start with it. The rest of the line is then read whole, which keeps
        // the blank inside "odd size.bin".
        fields.get();
        std::getline(fields, line.Name);
        // Four bits to a digit: 4 digits hold the 16-bit sum, 8 the CRC32 and 64 the 256 bits of
        // SHA-256.
        EXPECT_TRUE(IsLowerHex(line.Sum16, 4) && IsLowerHex(line.Crc32, 8) && IsLowerHex(line.Sha256, 64)) << text;
        lines.push_back(line);
    }
    return lines;
}

// Adds the bytes as unsigned numbers and keeps the low 16 bits. 258 bytes of 0xFF add up to 65790,
// or 0x100FE, which comes out as "00fe".
std::string Sum16Of(const std::vector<std::uint8_t>& bytes)
{
    // Four digits and the closing null; the mask below keeps the number from needing a fifth
    // digit.
    char text[5];
    std::snprintf(text, sizeof text, "%04x", std::accumulate(bytes.begin(), bytes.end(), 0u) & 0xFFFFu);
    return text;
}

// The line `out` of one image without its name `name`, "" when it is not
// the line of that name.
std::string SumsBefore(const std::string& out, const std::string& name)
{
    // The blank in front keeps "mygame.bin" from passing for "game.bin", and the newline makes the
    // name the end of the output.
    const std::string end = " " + name + "\n";
    // The sizes are compared first because the subtraction is unsigned: for an output shorter than
    // `end` it would wrap, and compare would throw for a position past the end.
    if (out.size() < end.size() || out.compare(out.size() - end.size(), end.size(), end) != 0)
        return "";
    return out.substr(0, out.size() - end.size());
}

TEST_F(SumTest, OneLineAnImageInTheOrderGivenWithItsSizeAndSum)
{
    // The images are made in another order than they are named to sum, and the order named is
    // neither alphabetical nor by size, so sorted output would fail. The name with a blank and the
    // size that is no power of two are covered by the same image.
    const auto big = PutImage("big.bin", Size27C080, 1);
    const auto odd = PutImage("odd size.bin", 1001, 2);
    const auto tiny = PutImage("tiny.bin", 1, 3);
    const CliRun run = Run({"sum", "tiny.bin", "big.bin", "odd size.bin"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    const std::vector<SumLine> lines = LinesOf(run.Out);
    // Stops the test here, as the checks below index `lines` and `expected` together.
    ASSERT_EQ(lines.size(), 3u) << run.Out;
    const std::vector<std::pair<std::string, const std::vector<std::uint8_t>*>> expected = {
        {"tiny.bin", &tiny}, {"big.bin", &big}, {"odd size.bin", &odd}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].Name, expected[i].first);
        EXPECT_EQ(lines[i].Size, std::to_string(expected[i].second->size())) << lines[i].Name;
        EXPECT_EQ(lines[i].Sum16, Sum16Of(*expected[i].second)) << lines[i].Name;
    }
    // Catches a value that is constant or carried over from the image before.
    EXPECT_NE(lines[0].Crc32, lines[1].Crc32);
    EXPECT_NE(lines[0].Sha256, lines[1].Sha256);
}

TEST_F(SumTest, StandardInputGivesTheFilesSumsUnderTheNameDash)
{
    const auto image = PutImage("game.bin", 4096, 4);
    const std::string sums = SumsBefore(Run({"sum", "game.bin"}).Out, "game.bin");
    // SumsBefore gives "" when the first run failed; comparing on from there would only blur the
    // cause.
    ASSERT_NE(sums, "");
    // Built from iterators, the text keeps its zero bytes; a string made from a plain char pointer
    // would end at the first one.
    const CliRun run = Run({"sum", "-"}, WithStandardInput(std::string(image.begin(), image.end())));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, sums + " -\n");
}

TEST_F(SumTest, AnImageThatCannotBeReadIsReportedAndTheOthersAreStillSummed)
{
    PutImage("a.bin", 2048, 5);
    PutImage("b.bin", 4096, 6);
    PutText("empty.bin", "");
    std::filesystem::create_directory(folder / "dir");
    // The unreadable names stand before, between and next to the good ones, so an image after a
    // failure must still be summed and the messages must follow the order given.
    const CliRun run = Run({"sum", "missing.bin", "a.bin", "empty.bin", "dir", "b.bin"});
    EXPECT_EQ(run.Status, 1);
    // Nothing about the failed names may reach standard output, not even an empty line; the status
    // of 1 is what tells of them.
    EXPECT_EQ(run.Out, Run({"sum", "a.bin", "b.bin"}).Out);
    EXPECT_EQ(run.Err, "romwire-cli: cannot read \"missing.bin\": the file does not exist\n"
                       "romwire-cli: cannot read \"empty.bin\": the file is empty\n"
                       "romwire-cli: cannot read \"dir\": it is a folder, not a file\n");
}

// A load file is summed as the image it holds, read as remap reads it.
TEST_F(SumTest, LoadFilesAreSummedAsTheirImageWithTheLoadFileOptions)
{
    // 0x4000 bytes loaded at 0xC000 end at 0xFFFF. The two records give just the first and the
    // last byte, so the 0x3FFE between them must come from the filler, 0xFF unless --pad says
    // otherwise.
    std::vector<std::uint8_t> image(0x4000, 0xFF);
    image[0] = 0x11;
    image[0x3FFF] = 0x22;
    const std::string hex = HexRecord(0, 0xC000, {0x11}) + HexRecord(0, 0xFFFF, {0x22}) + HexEnd;
    PutText("rom.hex", hex);
    std::vector<std::uint8_t> padded = image;
    std::fill(padded.begin() + 1, padded.end() - 1, 0x00);
    // Read as bin, the file is no load file: the characters of its records are the image.
    const std::vector<std::uint8_t> text(hex.begin(), hex.end());
    struct Case {
        std::vector<std::string> Options;
        const std::vector<std::uint8_t>* Image;
    };
    // 49152 is 0xC000 in decimal, so the second case tries the other way to write the offset as
    // well as the filler.
    const std::vector<Case> cases = {
        {{"--offset", "0xC000"}, &image},
        {{"--offset", "49152", "--pad", "0"}, &padded},
        {{"--input-format", "bin"}, &text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Options[0] + " " + c.Options[1]);
        WriteFile(folder / "image.bin", *c.Image);
        const CliRun run = Run(Args(Args({"sum"}, c.Options), {"rom.hex"}));
        ASSERT_EQ(run.Status, 0) << run.Err;
        // The format is given because in the third case image.bin holds the text of the records,
        // which must be summed as it stands.
        const CliRun raw = Run({"sum", "--input-format", "bin", "image.bin"});
        EXPECT_EQ(SumsBefore(run.Out, "rom.hex"), SumsBefore(raw.Out, "image.bin"));
        // Without this, two failed runs would compare equal, "" against "".
        EXPECT_NE(SumsBefore(run.Out, "rom.hex"), "");
    }
    const CliRun refused = Run({"sum", "rom.hex"});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_EQ(refused.Err, "romwire-cli: \"rom.hex\":1: the lowest address is 0xC000, not 0; --offset 0xC000 reads "
                           "it as the image's first byte\n");
}

// Each output's line, on standard error, is what sum prints for the file
// written, under the output's name, whatever its format.
TEST_F(SumTest, VerboseGivesSumsLineForEachOutputOfRemapSplitAndMerge)
{
    PutImage("prg.bin", Size27C010, 7);
    PutImage("chr.bin", Size27C010, 8);
    // Swaps A0 with A1 and D0 with D1. The wiring stays one-to-one, so --inverse can undo it and
    // no warning joins the checksum lines on standard error.
    const std::vector<std::string> pins = {"--pin", "11=A0", "--pin", "12=A1", "--pin", "13=D1", "--pin", "14=D0"};
    std::filesystem::create_directory(folder / "burn");
    const std::string chr = InFolder("burn", "chr.bin");
    const std::string prg = InFolder("burn", "prg.bin");
    struct Case {
        std::vector<std::string> Args;
        std::vector<std::string> Outputs;
    };
    // The order matters: the third case reads the chip.bin of the first, and both merges read the
    // low.bin and high.hex that split wrote.
    const std::vector<Case> cases = {
        {Args({"remap", "--verbose", "-o", "chip.bin", "prg.bin"}, pins), {"chip.bin"}},
        {Args({"remap", "--verbose", "--output-dir", "burn", "chr.bin", "prg.bin"}, pins), {chr, prg}},
        {Args({"remap", "--inverse", "--verbose", "-o", "back.bin", "chip.bin"}, pins), {"back.bin"}},
        {Args({"remap", "--verbose", "-o", "chip.s28", "prg.bin"}, pins), {"chip.s28"}},
        {{"split", "--verbose", "--byte-order", "big", "prg.bin", "--low-output", "low.bin", "--high-output",
          "high.hex"},
         {"low.bin", "high.hex"}},
        {{"merge", "--verbose", "--byte-order", "little", "--low-chip-image", "low.bin", "--high-chip-image",
          "high.hex", "-o", "word.s19"},
         {"word.s19"}},
        {{"merge", "--verbose", "--byte-order", "big", "--low-chip-image", "low.bin", "--high-chip-image",
          "high.hex", "-o", "word.bin"},
         {"word.bin"}},
    };
    for (const Case& c : cases) {
        const CliRun run = Run(c.Args);
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, "");
        // sum runs after the command, on the files just written. The whole of standard error is
        // compared, so one line too many fails as well.
        EXPECT_EQ(run.Err, Run(Args({"sum"}, c.Outputs)).Out) << c.Outputs[0];
    }
    // The wiring and its inverse cancel out, which also shows that the lines compared were those
    // of real output.
    EXPECT_EQ(Read("back.bin"), Read("prg.bin"));
}

TEST_F(SumTest, RemapVerboseToStandardOutputNamesItDash)
{
    PutImage("prg.bin", Size27C010, 9);
    PutText("chip.bin", "");
    // Standard output goes into chip.bin, so that sum can afterwards read the very bytes that
    // remap sent there.
    const CliRun run = Run({"remap", "--verbose", "--pin", "11=A0", "--pin", "12=A1", "-o", "-", "prg.bin"},
                           WithStreamFiles("", "chip.bin"));
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string sums = SumsBefore(Run({"sum", "chip.bin"}).Out, "chip.bin");
    ASSERT_NE(sums, "");
    EXPECT_EQ(run.Err, sums + " -\n");
}

} // namespace
} // namespace romwire::test
