// SPDX-License-Identifier: GPL-3.0-or-later
// remap checked against the bytes that the chip must hold, worked out in the
// test from the pinout, and the inverse round trip.

#include "cli_test.h"

#include <random>

namespace romwire::test {
namespace {

using RemapTest = CliTest;

// Checks one output in two ways: against ChipImage, and for a few addresses by a formula written
// out here. The second does not use the helper, so a mistake that helper and program had in common
// would still show.
TEST_F(RemapTest, TwoCrossedAddressLinesAndTwoCrossedDataLines)
{
    const auto image = PutImage("game.bin", Size27C010, 1);
    // Pins 11 and 12 (A1, A0) and pins 13 and 14 (D0, D1) swapped on the board.
    const PinLines wiring = {{11, "A0"}, {12, "A1"}, {13, "D1"}, {14, "D0"}};
    const CliRun run = Run(Args({"remap", "-o", "chip.bin", "game.bin"}, PinArguments(wiring)));
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The wiring swaps lines in pairs and is one-to-one, so no warning is due.
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, "");

    const auto chip = Read("chip.bin");
    EXPECT_EQ(chip, ChipImage(image, wiring));
    // By hand: CPU address 1 reaches chip address 2, and bits 0 and 1 swap.
    const auto swapLowBits = [](unsigned v) { return (v & ~3u) | ((v & 1u) << 1) | ((v >> 1) & 1u); };
    // One formula serves address and data, as both swaps concern the lowest two lines. Address 1
    // goes to 2, 3 stays 3, and 77 (binary 1001101) goes to 78. 131071 is the last address of the
    // chip.
    for (unsigned i : {0u, 1u, 2u, 3u, 4u, 77u, 131071u})
        EXPECT_EQ(chip[swapLowBits(i)], swapLowBits(image[i])) << i;
    EXPECT_EQ(Read("game.bin"), image);
}

TEST_F(RemapTest, WholeWiringFileOnTheLargestChip)
{
    const auto image = PutImage("big.bin", Size27C080, 2);
    const PinLines wiring = RandomOneToOne(20, 99);
    // 20 address lines and 8 data lines make 28, so the file names every line's pin and none is
    // left to its native line.
    ASSERT_EQ(wiring.size(), 28u);
    PutText("board.txt", WiringFileText(wiring));
    const CliRun run = Run({"remap", "--wiring", "board.txt", "-o", "chip.bin", "big.bin"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Read("chip.bin"), ChipImage(image, wiring));
}

// Options are laid over the file pin by pin: 12=A2 replaces the file's 12=A1, 11=A0 stays, and
// 10=A0 is added. A0 then reaches two pins, so the wiring is not one-to-one and the test does not
// ask for an empty stderr.
TEST_F(RemapTest, PinOptionsOverrideTheWiringFile)
{
    const auto image = PutImage("game.bin", Size27C020, 3);
    PutText("board.txt", "12=A1\n11=A0\n");
    const CliRun run = Run({"remap", "--wiring", "board.txt", "--pin", "12=A2", "--pin=10=A0", "-o", "chip.bin",
                            "game.bin"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Read("chip.bin"), ChipImage(image, {{12, "A2"}, {11, "A0"}, {10, "A0"}}));
}

// With A6 on both its own pin and A7's, CPU addresses that differ only in A7 meet at one chip
// address: 0x00 and 0x80 both reach 0x00, while 0x40 and 0xC0 both reach 0xC0. Without --strict
// this is a warning and the run still succeeds.
TEST_F(RemapTest, NotOneToOneWarnsAndRemapsAsWired)
{
    const auto image = PutImage("game.bin", Size27C020, 5);
    const PinLines wiring = {{5, "A6"}, {17, "D4"}}; // pin 5 is A7's, pin 17 is D3's
    const CliRun run = Run(Args({"remap", "-o", "chip.bin", "game.bin"}, PinArguments(wiring)));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "romwire-cli: warning: \"game.bin\": the wiring is not one-to-one on the 27C020, so the output "
                       "loses bytes or bits (--strict refuses such a wiring):\n"
                       "romwire-cli: warning: \"game.bin\":   A6 reaches pins 5 and 6\n"
                       "romwire-cli: warning: \"game.bin\":   A7 reaches no pin\n"
                       "romwire-cli: warning: \"game.bin\":   D3 reaches no pin\n"
                       "romwire-cli: warning: \"game.bin\":   D4 reaches pins 17 and 18\n");
    EXPECT_EQ(Read("chip.bin"), ChipImage(image, wiring));
}

// 1000 is a multiple of four, and swapping A0 and A1 moves an address only within its group of
// four: 997 goes to 998, and 999 stays. So no byte is sent past the end of the image.
TEST_F(RemapTest, AnySizeRemapsAnImageOfNoChipsSize)
{
    const auto image = PutImage("odd.bin", 1000, 6);
    const PinLines wiring = {{11, "A0"}, {12, "A1"}, {20, "D7"}, {21, "D6"}};
    const CliRun run = Run(Args({"remap", "--any-size", "-o", "out.bin", "odd.bin"}, PinArguments(wiring)));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Read("out.bin"), ChipImage(image, wiring));
}

// Remaps with three random wirings per chip and undoes each with the same wiring file. The chip
// image is also compared with ChipImage, because a round trip alone would pass if both directions
// were wrong in matching ways.
TEST_F(RemapTest, InverseRoundTripForEveryChip)
{
    std::uint32_t seed = 1000;
    for (const DatasheetChip& datasheet : Datasheets) {
        const std::size_t size = datasheet.Size;
        const auto image = PutImage("cpu.bin", size, seed);
        for (int round = 0; round < 3; ++round) {
            // The seed moves on before each use, so every round has a wiring of its own. The
            // failure messages name it, which is enough to repeat the round.
            const PinLines wiring = RandomOneToOne(datasheet, ++seed);
            PutText("board.txt", WiringFileText(wiring));
            const CliRun there = Run({"remap", "--wiring", "board.txt", "-o", "chip.bin", "cpu.bin"});
            ASSERT_EQ(there.Status, 0) << there.Err;
            const auto chip = Read("chip.bin");
            ASSERT_EQ(chip, ChipImage(image, wiring, datasheet)) << datasheet.Part << ", seed " << seed;
            // A wiring that moved nothing would let the round trip pass without proving anything.
            ASSERT_NE(chip, image);

            // The file left by the round before holds the very same image, so a run that wrote
            // nothing would otherwise pass.
            std::filesystem::remove(folder / "back.bin");
            const CliRun back = Run({"remap", "--inverse", "--wiring", "board.txt", "-o", "back.bin", "chip.bin"});
            ASSERT_EQ(back.Status, 0) << back.Err;
            ASSERT_EQ(Read("back.bin"), image) << datasheet.Part << ", seed " << seed;
        }
    }
}

// Inverted lines by their meaning: each row's random wiring with a random
// set of its pins taking their line inverted, remapped and undone.
TEST_F(RemapTest, InvertedLinesRemapByTheirMeaningAndInverseUndoesThem)
{
    // The rows invert address lines alone, data lines alone and both, and hand over the wiring by
    // file and by options.
    struct Case {
        const char* Part;
        bool InvertAddress, InvertData;
        bool ByPinOptions; // else by a wiring file
    };
    const Case cases[] = {
        {"2716", true, false, false},   {"2764", false, true, true},    {"27256", true, true, false},
        {"27C010", true, true, true},   {"27C040", true, false, false}, {"27C080", true, true, false},
    };
    std::uint32_t seed = 3000;
    for (const Case& c : cases) {
        const DatasheetChip& datasheet = Datasheet(c.Part);
        const auto image = PutImage("cpu.bin", datasheet.Size, ++seed);
        PinLines wiring = RandomOneToOne(datasheet, seed);
        std::mt19937 random(seed);
        int inverted = 0;
        // The kind of line is tested first, so a number is drawn only for a pin whose kind the row
        // inverts. std::mt19937 gives the same numbers on every platform, so a seed stands for the
        // same draws everywhere.
        for (auto& [pin, line] : wiring)
            if ((line[0] == 'A' ? c.InvertAddress : c.InvertData) && random() % 2 == 0) {
                // The mark turns "A3" into "~A3". With ~A0 on A0's own pin, CPU address 0 reaches
                // chip address 1 and CPU address 1 reaches 0.
                line = "~" + line;
                ++inverted;
            }
        SCOPED_TRACE(::testing::Message() << c.Part << ", seed " << seed << ", " << inverted << " inverted");
        // About half the pins are inverted, but chance could leave out all of them, and the row
        // would then test plain wiring only.
        ASSERT_GT(inverted, 0);
        PutText("board.txt", WiringFileText(wiring));
        // The same arguments go to both runs. Turning the wiring round is left to --inverse, so
        // the test never works out an inverted wiring itself.
        const std::vector<std::string> given =
            c.ByPinOptions ? PinArguments(wiring) : std::vector<std::string>{"--wiring", "board.txt"};

        const CliRun there = Run(Args({"remap", "-o", "chip.bin", "cpu.bin"}, given));
        ASSERT_EQ(there.Status, 0) << there.Err;
        EXPECT_EQ(there.Err, "");
        const auto chip = Read("chip.bin");
        EXPECT_EQ(chip, ChipImage(image, wiring, datasheet));

        std::filesystem::remove(folder / "back.bin");
        const CliRun back = Run(Args({"remap", "--inverse", "-o", "back.bin", "chip.bin"}, given));
        ASSERT_EQ(back.Status, 0) << back.Err;
        EXPECT_EQ(Read("back.bin"), image);
    }
}

TEST_F(RemapTest, FillToPutsASmallerImageIntoABiggerChip)
{
    // A 32 KiB program in a 27C010: the rest erased (0xFF), or a given byte,
    // or copies of the program, then remapped with the 27C010's wiring.
    const auto image = PutImage("game.bin", 0x8000, 20);
    const DatasheetChip& chip = Datasheet("27C010");
    const PinLines wiring = RandomOneToOne(chip, 21);
    PutText("board.txt", WiringFileText(wiring));

    const auto padded = [&](std::uint8_t pad) {
        std::vector<std::uint8_t> whole = image;
        whole.resize(chip.Size, pad);
        return whole;
    };
    std::vector<std::uint8_t> repeated;
    // The index wraps at the image's length: 131072 / 32768 gives four whole copies, and i = 32768
    // reads image[0] again.
    for (std::size_t i = 0; i < chip.Size; ++i)
        repeated.push_back(image[i % image.size()]);

    struct Case {
        std::vector<std::string> options;
        std::vector<std::uint8_t> filled;
    };
    // With no option the fill is 0xFF. One pad is given in hexadecimal and one in decimal, as both
    // forms must be understood.
    const Case cases[] = {
        {{}, padded(0xFF)},
        {{"--pad", "0x00"}, padded(0x00)},
        {{"--pad", "165"}, padded(165)},
        {{"--repeat"}, repeated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options));
        const CliRun run = Run(Args({"remap", "--fill-to", "27c010", "--wiring", "board.txt", "-o", "chip.bin",
                                     "game.bin"},
                                    c.options));
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        // ChipImage is given the filled image, so the fill has to come before the remap. Wiring
        // that crosses A15 or A16 with a lower line spreads the program over the whole chip, which
        // a fill made afterwards could not give.
        EXPECT_EQ(Read("chip.bin"), ChipImage(c.filled, wiring, chip));
    }

    // An image of the chip's own size is taken as it is.
    const auto whole = PutImage("whole.bin", chip.Size, 22);
    ASSERT_EQ(Run({"remap", "--fill-to", "27C010", "--wiring", "board.txt", "-o", "chip.bin", "whole.bin"}).Status, 0);
    EXPECT_EQ(Read("chip.bin"), ChipImage(whole, wiring, chip));
}

// The four pins carry A15, A16, D4 and D5 on all three chips, so one wiring is a clean swap for
// each image and no warning is due. The outputs then serve as inputs of an inverse batch, which
// must bring back the first images under the same names.
TEST_F(RemapTest, BatchWritesEachOutputUnderItsInputsName)
{
    std::filesystem::create_directory(folder / "in");
    std::filesystem::create_directory(folder / "out");
    std::filesystem::create_directory(folder / "back");
    const auto a = PutImage("in/prg.bin", Size27C010, 7);
    const auto b = PutImage("in/chr.bin", Size27C040, 8);
    const auto c = PutImage("in/odd.rom", Size27C020, 9);
    const PinLines wiring = {{2, "A15"}, {3, "A16"}, {18, "D5"}, {19, "D4"}};

    const CliRun run = Run(Args({"remap", "--output-dir", "out", "in/prg.bin", "in/chr.bin", "in/odd.rom"},
                                PinArguments(wiring)));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(std::vector<std::string>({"chr.bin", "odd.rom", "prg.bin"}), [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder / "out"))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives its entries in no fixed order, so the names are sorted before
        // they are compared.
        std::sort(names.begin(), names.end());
        return names;
    }());
    EXPECT_EQ(Read("out/prg.bin"), ChipImage(a, wiring));
    EXPECT_EQ(Read("out/chr.bin"), ChipImage(b, wiring));
    EXPECT_EQ(Read("out/odd.rom"), ChipImage(c, wiring));

    const CliRun back = Run(Args({"remap", "--inverse", "--output-dir", "back", "out/prg.bin", "out/chr.bin",
                                  "out/odd.rom"},
                                 PinArguments(wiring)));
    ASSERT_EQ(back.Status, 0) << back.Err;
    EXPECT_EQ(Read("back/prg.bin"), a);
    EXPECT_EQ(Read("back/chr.bin"), b);
    EXPECT_EQ(Read("back/odd.rom"), c);
}

// In byte mode a 16-bit chip with a BYTE pin is an 8-bit chip whose lowest
// address line, A-1, is on the pin of D15/A-1: byte address bit 0.
TEST_F(RemapTest, ByteModeRemapsAnEightBitImageWithA1AsTheLowestLine)
{
    struct Case {
        const char* Chip;
        std::size_t Size;
        PinLines Wiring; // A-1 and A0 crossed, D0 and D1 crossed
    };
    // The pin numbers differ from part to part, but both rows cross the same lines, so one formula
    // checks them both.
    const Case cases[] = {
        {"27C800", Size27C080, {{30, "A0"}, {10, "A-1"}, {14, "D1"}, {16, "D0"}}},
        {"27C400", Size27C040, {{29, "A0"}, {9, "A-1"}, {13, "D1"}, {15, "D0"}}},
    };
    // A-1 is bit 0 of the byte address and A0 is bit 1, one place higher than on an 8-bit chip.
    // Crossing them therefore swaps the lowest two bits, and byte address 1 reaches 2.
    const auto swapLowBits = [](unsigned v) { return (v & ~3u) | ((v & 1u) << 1) | ((v >> 1) & 1u); };
    for (const Case& c : cases) {
        const auto image = PutImage("game.bin", c.Size, 10);
        // An image of this size would fit an 8-bit chip too, whose pins are numbered otherwise, so
        // the part and its mode are named.
        const CliRun run = Run(Args({"remap", "--chip", c.Chip, "--byte-mode", "-o", "chip.bin", "game.bin"},
                                    PinArguments(c.Wiring)));
        ASSERT_EQ(run.Status, 0) << c.Chip << ": " << run.Err;
        EXPECT_EQ(run.Err, "") << c.Chip;
        const auto chip = Read("chip.bin");
        ASSERT_EQ(chip.size(), c.Size) << c.Chip;
        for (unsigned i : {0u, 1u, 2u, 3u, 77u, unsigned(c.Size - 1)})
            EXPECT_EQ(chip[swapLowBits(i)], swapLowBits(image[i])) << c.Chip << " " << i;
        const CliRun back = Run(Args({"remap", "--chip", c.Chip, "--byte-mode", "--inverse", "-o", "back.bin", "chip.bin"},
                                     PinArguments(c.Wiring)));
        ASSERT_EQ(back.Status, 0) << c.Chip << ": " << back.Err;
        EXPECT_EQ(Read("back.bin"), image) << c.Chip;
    }
}

// Bank k is the k-th 512 KiB of the output, named with the levels of A20,
// A19 and A18 that select it.
TEST_F(RemapTest, BanksAreTheOutputIn512KiBPiecesNamedByTheLinesThatSelectThem)
{
    struct Case {
        std::size_t Size;
        std::vector<std::string> Extra;
        std::vector<std::string> Banks;
    };
    // The number of banks is the size divided by 512 KiB: 1, 2 and 4. The levels in a name are the
    // bank number in binary, so bank 2 is 010: A20=0, A19=1, A18=0.
    const Case cases[] = {
        {Size27C040, {}, {"chip.bank0.A20=0.A19=0.A18=0.bin"}},
        {Size27C080, {}, {"chip.bank0.A20=0.A19=0.A18=0.bin", "chip.bank1.A20=0.A19=0.A18=1.bin"}},
        {4 * Size27C040, {"--any-size"},
         {"chip.bank0.A20=0.A19=0.A18=0.bin", "chip.bank1.A20=0.A19=0.A18=1.bin", "chip.bank2.A20=0.A19=1.A18=0.bin",
          "chip.bank3.A20=0.A19=1.A18=1.bin"}},
    };
    for (const Case& c : cases) {
        const auto image = PutImage("game.bin", c.Size, 8);
        // The same remap without --banks gives the bytes that the banks are compared with. Its
        // name must not begin with "chip.", or the count below would include it.
        ASSERT_EQ(Run(Args({"remap", "--pin", "12=A1", "--pin", "11=A0", "-o", "whole.bin", "game.bin"}, c.Extra)).Status, 0);
        const CliRun run = Run(Args({"remap", "--banks", "--pin", "12=A1", "--pin", "11=A0", "-o", "chip.bin", "game.bin"}, c.Extra));
        ASSERT_EQ(run.Status, 0) << run.Err;
        const auto whole = Read("whole.bin");
        std::size_t files = 0;
        // Each comparison adds 0 or 1. The prefix also fits chip.bin itself, so an undivided
        // output written beside the banks would raise the count.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            files += entry.path().filename().string().starts_with("chip.");
        EXPECT_EQ(files, c.Banks.size()) << c.Size;
        // Bank k runs from byte k * 524288 up to, but not including, (k + 1) * 524288.
        for (std::size_t k = 0; k < c.Banks.size(); ++k)
            EXPECT_EQ(Read(c.Banks[k]), std::vector<std::uint8_t>(whole.begin() + std::ptrdiff_t(k * Size27C040),
                                                                  whole.begin() + std::ptrdiff_t((k + 1) * Size27C040)))
                << c.Banks[k];
        // The rows share bank names, so files left from one row would be counted in the next.
        for (const std::string& bank : c.Banks)
            std::filesystem::remove(folder / bank);
    }
}

// A bank that cannot be written leaves none written.
TEST_F(RemapTest, ABankInTheWayLeavesNoBankWritten)
{
    PutImage("game.bin", Size27C080, 9);
    // A folder holds the name of the second bank, so no file can be put there. The first bank's
    // name is free, and that bank must be missing all the same.
    std::filesystem::create_directory(folder / "chip.bank1.A20=0.A19=0.A18=1.bin");
    const CliRun run = Run({"remap", "--banks", "-o", "chip.bin", "game.bin"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("chip.bank1.A20=0.A19=0.A18=1.bin"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("romwire-cli: nothing was written"), std::string::npos) << run.Err;
    std::size_t files = 0;
    // The folder in the way is not counted, so a first bank or a temporary file left behind would
    // make the count two.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u); // the input alone
}

TEST_F(RemapTest, OutputsReplaceExistingFilesWhole)
{
    const auto image = PutImage("game.bin", Size27C010, 10);
    WriteFile(folder / "chip.bin", RandomBytes(Size27C080, 11)); // longer than the new image
    ASSERT_EQ(Run({"remap", "--pin", "12=A1", "--pin", "11=A0", "-o", "chip.bin", "game.bin"}).Status, 0);
    // The comparison covers the length as well, so a tail of the older, longer file would fail it.
    EXPECT_EQ(Read("chip.bin"), ChipImage(image, {{12, "A1"}, {11, "A0"}}));
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"chip.bin", "game.bin"}));
}

// Names beyond ASCII pass through the command line, the file calls and the
// messages as they were typed, with -o and with --output-dir.
TEST_F(RemapTest, NamesBeyondAsciiAreKeptWhole)
{
    // Mixes characters that take two bytes in UTF-8, the umlauts, with ones that take three, the
    // dash and the Japanese.
    const std::string input = "Zelda – ÄÖÜ 日本.bin";
    const auto image = PutImage(input, Size27C010, 12);
    std::filesystem::create_directory(folder / "Ausgabe 日本");
    const PinLines wiring = {{12, "A1"}, {11, "A0"}};
    const CliRun one = Run(Args({"remap", "-o", "Chip – ÄÖÜ 日本.bin", input}, PinArguments(wiring)));
    ASSERT_EQ(one.Status, 0) << one.Err;
    EXPECT_EQ(Read("Chip – ÄÖÜ 日本.bin"), ChipImage(image, wiring));
    const CliRun batch = Run(Args({"remap", "--output-dir", "Ausgabe 日本", input}, PinArguments(wiring)));
    ASSERT_EQ(batch.Status, 0) << batch.Err;
    EXPECT_EQ(Read("Ausgabe 日本/" + input), ChipImage(image, wiring));
    // The listing shows what the folder really holds: an output whose name was garbled on the way
    // would appear here as an entry that does not match.
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"Ausgabe 日本", "Chip – ÄÖÜ 日本.bin", input}));

    EXPECT_EQ(Run({"remap", "-o", "x.bin", "Fehlt – 日本.bin"}).Err,
              "romwire-cli: cannot read \"Fehlt – 日本.bin\": the file does not exist\n"
              "romwire-cli: nothing was written\n");
}

} // namespace
} // namespace romwire::test
