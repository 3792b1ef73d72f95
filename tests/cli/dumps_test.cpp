// SPDX-License-Identifier: GPL-3.0-or-later
// detect on dumps that are not clean: bytes read wrong, several reads, and
// faulty lines, as a user's shell sees it.

#include "cli_test.h"
#include "dump_images.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace romwire::test {
namespace {

// Runs detect on pairs of 27512 images, with the chip side damaged or two wirings nearly alike,
// and checks the exit status, the lines on standard error and which files exist afterwards.
// PutPair writes the CPU image and hands back the undamaged chip image; a test damages a copy for
// detect and keeps the original to judge the result. WiringGives closes the circle by having remap
// apply the wiring that detect wrote. Cases share one folder and fixed file names, so an output of
// an earlier case must be gone before its presence means anything.
const DatasheetChip& Chip27512 = Datasheet("27512");

// `digits` counts the hex digits after "0x": Hex(42, 5) gives "0x0002A". %X reads an unsigned int,
// so the cast has to stay; addresses here are below 65536 and fit.
std::string Hex(std::size_t value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(value));
    return text;
}

// A byte 0x41 at 0x1234 that was read as 0x43 gives "0x01234 expected 0x41 read 0x43". The
// mismatch file and the warnings must both carry this exact text.
std::string MismatchLine(const FlippedByte& byte)
{
    return Hex(byte.Address, 5) + " expected " + Hex(byte.Good, 2) + " read " + Hex(byte.Read, 2);
}

class DumpsTest : public CliTest {
protected:
    // A CPU image of the kind in cpu.bin, and the chip image that a random
    // wiring gives, returned.
    std::vector<std::uint8_t> PutPair(ImageKind kind, std::uint32_t seed)
    {
        // The one seed picks both the image and the wiring. The chip image is returned and not
        // written, so that the caller can damage it first.
        const std::vector<std::uint8_t> cpu = MakeImage(kind, Chip27512.Size, seed);
        WriteFile(folder / "cpu.bin", cpu);
        return ChipImage(cpu, RandomOneToOne(Chip27512, seed), Chip27512);
    }

    // Whether board.txt, as remap uses it, turns cpu.bin into `chip`.
    bool WiringGives(const std::vector<std::uint8_t>& chip)
    {
        // Without this, a remap that exits with 0 but writes nothing could be judged by the
        // previous case's output.
        std::filesystem::remove(folder / "again.bin");
        return Run({"remap", "--wiring", "board.txt", "-o", "again.bin", "cpu.bin"}).Status == 0
            && Read("again.bin") == chip;
    }
};

TEST_F(DumpsTest, ToleratedBadBytesAreListedAndTheWiringWritten)
{
    // Flips against Tolerate sets the outcome: 16 flips with 16 allowed is the last count
    // accepted, 17 the first refused. The 25 flips under 0.1% pass the limit of 65 but exceed the
    // 20 lines shown, hence "5 more".
    const struct {
        ImageKind Kind;
        std::size_t Flips;
        std::string Tolerate; // empty: none given
        int Status;
        std::size_t Shown; // mismatch lines on standard error
        std::vector<std::string> Lines;
    } cases[] = {
        {ImageKind::Random, 1, "16", 0, 1,
         {"romwire-cli: warning: the wiring fits all but 1 byte of the chip image, which the dump may have read "
          "wrong; read the chip again to check it:"}},
        {ImageKind::Counter, 16, "16", 0, 16,
         {"romwire-cli: warning: the wiring fits all but 16 bytes of the chip image, which the dump may have read "
          "wrong; read the chip again to check them:"}},
        {ImageKind::Text, 17, "16", 1, 0,
         {"romwire-cli: no wiring of the address and data lines turns the CPU image into the chip image, not even "
          "with the tolerated bytes left out",
          "romwire-cli: nothing was written"}},
        // 0.1% of 65536 bytes is 65.
        {ImageKind::Random, 25, "0.1%", 0, 20, {"romwire-cli: warning:   and 5 more, all in \"bad.txt\""}},
        {ImageKind::Text, 3, "", 1, 0,
         {"romwire-cli: one wiring fits all but 3 bytes of the chip image, which the dump may have read wrong; "
          "--tolerate 3 accepts it and lists them",
          "romwire-cli: nothing was written"}},
    };
    std::uint32_t seed = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(KindName(c.Kind) + ", " + std::to_string(c.Flips) + " flipped bits, --tolerate " + c.Tolerate);
        // The refused cases follow accepted ones and check that neither file exists, so leftovers
        // would fail them.
        std::filesystem::remove(folder / "board.txt");
        std::filesystem::remove(folder / "bad.txt");
        const std::vector<std::uint8_t> chip = PutPair(c.Kind, ++seed);
        // Only this copy is damaged. `chip` stays as wired, so WiringGives can tell the true
        // wiring from one bent to fit the bad bytes.
        std::vector<std::uint8_t> read = chip;
        std::mt19937 random(seed);
        const std::vector<FlippedByte> flipped = FlipBits(read, c.Flips, random);
        WriteFile(folder / "read.bin", read);

        std::vector<std::string> args = {"detect", "--cpu-image", "cpu.bin", "--chip-image", "read.bin", "-o",
                                         "board.txt"};
        // --mismatches is refused without --tolerate, so the two are given together or not at all.
        if (!c.Tolerate.empty())
            args = Args(args, {"--tolerate", c.Tolerate, "--mismatches", "bad.txt"});
        const CliRun run = Run(args);
        EXPECT_EQ(run.Status, c.Status) << run.Err;
        EXPECT_EQ(run.Out, "");
        EXPECT_TRUE(AllLinesPrefixed(run.Err)) << run.Err;
        ExpectLinesInOrder(run.Err, c.Lines);
        if (c.Status != 0) {
            EXPECT_FALSE(std::filesystem::exists(folder / "board.txt"));
            EXPECT_FALSE(std::filesystem::exists(folder / "bad.txt"));
            continue;
        }
        EXPECT_TRUE(WiringGives(chip));
        std::string list;
        std::vector<std::string> shown;
        // One pass builds both expectations: the file must list every flip, standard error only
        // the first c.Shown. With 25 flips that is 25 lines against 20.
        for (const FlippedByte& byte : flipped) {
            list += MismatchLine(byte) + "\n";
            if (shown.size() < c.Shown)
                shown.push_back("romwire-cli: warning:   " + MismatchLine(byte));
        }
        const std::vector<std::uint8_t> file = Read("bad.txt");
        EXPECT_EQ(std::string(file.begin(), file.end()), list);
        ExpectLinesInOrder(run.Err, shown);
        for (std::size_t k = c.Shown; k < flipped.size(); ++k)
            EXPECT_EQ(run.Err.find(MismatchLine(flipped[k])), std::string::npos) << "only the first are shown";
    }
}

TEST_F(DumpsTest, TwoWiringsWithinTheToleranceAreNamedAndNothingIsWritten)
{
    // D0 and D1 differ in four bytes only, so exchanging them leaves four
    // bytes unexplained; the chip is wired as it is.
    std::vector<std::uint8_t> cpu = MakeImage(ImageKind::Random, Chip27512.Size, 20);
    // Bit 1 becomes a copy of bit 0, except at 7, 20007, 40007 and 60007, where it is set. With
    // 0x55, an ordinary address gets 0x57.
    for (std::size_t x = 0; x < cpu.size(); ++x)
        cpu[x] = std::uint8_t((cpu[x] & ~2u) | (x % 20000 == 7 ? 2u : (cpu[x] & 1u) << 1));
    // Clearing bit 0 at those four addresses makes D0 and D1 differ there: 0x55 became 0x57 above
    // and is now 0x56, which the exchanged lines would read as 0x55.
    for (std::size_t x = 7; x < cpu.size(); x += 20000)
        cpu[x] = std::uint8_t(cpu[x] & ~1u);
    WriteFile(folder / "cpu.bin", cpu);
    WriteFile(folder / "chip.bin", cpu);

    // A tolerance of 16 admits both the exact wiring and the one that leaves 4 bytes. Even the
    // exact fit must not be preferred then.
    const CliRun run = Run({"detect", "--cpu-image", "cpu.bin", "--chip-image", "chip.bin", "--tolerate", "16",
                            "--mismatches", "bad.txt", "-o", "board.txt"});
    EXPECT_EQ(run.Status, 1) << run.Err;
    ExpectLinesInOrder(run.Err, {"romwire-cli: two wirings fit the images within the tolerance, one leaving 0 bytes "
                                 "of the chip image unexplained and the other 4, so neither is chosen; they differ "
                                 "where pin 11 (D0) takes D0 or D1 and pin 12 (D1) takes D1 or D0",
                                 "romwire-cli: nothing was written"});
    EXPECT_FALSE(std::filesystem::exists(folder / "board.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder / "bad.txt"));
}

TEST_F(DumpsTest, SeveralReadsAreMergedAndTheirUnstableBytesListed)
{
    const std::vector<std::uint8_t> chip = PutPair(ImageKind::Counter, 30);
    std::vector<std::vector<std::uint8_t>> reads(3, chip);
    std::mt19937 random(31);
    std::vector<std::string> unstable;
    for (std::size_t k = 0; k < reads.size(); ++k) {
        // FlipBits has already changed reads[k] when the body runs. The line built here takes the
        // other two reads as good at that address, so the three flips must fall on different
        // addresses; check this when changing the seed.
        for (const FlippedByte& byte : FlipBits(reads[k], 1, random)) {
            std::string line = "romwire-cli: warning:   " + Hex(byte.Address, 5) + " read";
            for (std::size_t r = 0; r < reads.size(); ++r)
                line.append(" ").append(Hex(r == k ? byte.Read : byte.Good, 2));
            unstable.push_back(line + " taken " + Hex(byte.Good, 2));
        }
        WriteFile(folder / ("read" + std::to_string(k) + ".bin"), reads[k]);
    }
    // The addresses have a fixed width, so sorting the text sorts by address, the order in which
    // the warnings are expected.
    std::sort(unstable.begin(), unstable.end());

    const CliRun run = Run({"detect", "--cpu-image", "cpu.bin", "--chip-image", "read0.bin", "--chip-image",
                            "read1.bin", "--chip-image", "read2.bin", "-o", "board.txt"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The heading goes in after the sort, which would have put it last: "3" sorts after the spaces
    // that indent the other lines.
    unstable.insert(unstable.begin(), "romwire-cli: warning: 3 addresses are unstable: the 3 reads of the chip differ "
                                      "there, and each bit is taken as most of them read it:");
    ExpectLinesInOrder(run.Err, unstable);
    // No --tolerate was given, so the merged image had to match the chip in every byte.
    EXPECT_TRUE(WiringGives(chip));
}

TEST_F(DumpsTest, FaultyLinesAreNamedAndNothingIsWritten)
{
    const std::vector<std::uint8_t> chip = PutPair(ImageKind::Random, 40);
    // The 27512's pins: D2 13, D3 15, D5 17, A9 24, A15 1.
    const struct {
        std::string Name;
        std::vector<std::uint8_t> Read;
        std::string Finding;
        // The leading space matters: "1=" alone would also be found in "11=", and "5=" in "15=".
        std::vector<std::string> Missing; // the pins that the lines still found leave out
    } cases[] = {
        {"stuck", WithStuckDataLine(chip, 3, 1),
         "romwire-cli: pin 15 (D3) is stuck at 1: the chip image has D3 1 at every address", {" 15="}},
        {"shorted", WithShortedDataLines(chip, 2, 5),
         "romwire-cli: pin 13 (D2) and pin 17 (D5) are shorted: the chip image has D2 and D5 equal at every address",
         {" 13=", " 17="}},
        {"open", WithOpenAddressLine(chip, 9),
         "romwire-cli: pin 24 (A9) is open or tied: the chip image does not depend on A9, its halves along A9 are "
         "equal",
         {" 24="}},
        {"mirrored", WithMirroredHalves(chip),
         "romwire-cli: pin 1 (A15): the halves of the chip image along A15 are mirrored, equal as when a chip of "
         "half the size is read as this one, or the pin is open",
         {" 1="}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile(folder / "read.bin", c.Read);
        const CliRun run = Run({"detect", "--cpu-image", "cpu.bin", "--chip-image", "read.bin", "-o", "board.txt"});
        EXPECT_EQ(run.Status, 1) << run.Err;
        EXPECT_FALSE(std::filesystem::exists(folder / "board.txt"));
        ExpectLinesInOrder(run.Err, {c.Finding, "romwire-cli: nothing was written"});
        const std::string found = "romwire-cli: with that fault allowed for, these lines are still found:";
        const std::size_t at = run.Err.find(found);
        ASSERT_NE(at, std::string::npos) << run.Err;
        // Takes the rest of the heading's line, with the space before its first pin kept so that
        // the Missing patterns can match there too.
        const std::string lines = run.Err.substr(at + found.size(), run.Err.find('\n', at) - at - found.size()) + " ";
        // Every one of the 16 address and 8 data pins but the faulty ones.
        EXPECT_EQ(std::size_t(std::count(lines.begin(), lines.end(), '=')), 24 - c.Missing.size()) << lines;
        for (const std::string& pin : c.Missing)
            EXPECT_EQ(lines.find(pin), std::string::npos) << lines;
    }
}

} // namespace
} // namespace romwire::test
