// SPDX-License-Identifier: GPL-3.0-or-later
// split and merge held against the 16-bit bus worked out from its meaning,
// with seeded wirings, both byte orders and crossed lanes; their refusals,
// after which nothing is written; and the two outputs written both or
// neither.

#include "cli_test.h"
#include "load_records.h"
#include "word_bus_model.h"

#include <algorithm>
#include <numeric>
#include <random>

namespace romwire::test {
namespace {

using SplitTest = CliTest;

// Most of the work here is running split on a seeded image and comparing the two chip files with a
// model of the 16-bit bus, then merging those files back and expecting the first image again. A
// Lanes value decides how much of a random chip pair is kept, and the same pair feeds both the
// wiring files given to the command and the model, so the two must describe one board. The later
// tests use fixed wirings and inputs to check filling, warnings, refusals and what is left in the
// fixture's folder afterwards.
enum class Lanes {
    Native,         // no wiring at all: the high chip's data pins take D8..D15
    CrossedAddress, // each chip's address lines shuffled, its data pins left to their lane
    Crossed,        // address lines shuffled and the sixteen data lines shuffled over both chips
};

// The wiring file that puts `chip` on the pins of `sheet`; the data pins
// only where `data` says so.
std::string WiringText(const BusChip& chip, const DatasheetChip& sheet, bool data)
{
    // The index into chip.Address is the chip's own line and the value is the CPU line that
    // reaches it. If Address[0] is 5 on a 27C010, whose A0 is pin 12, the text gets "12=A5".
    std::string text;
    for (const auto& [pin, line] : AddressPins(sheet))
        text += std::to_string(pin) + "=A" + std::to_string(chip.Address[std::size_t(line)]) + "\n";
    // Without these entries the command falls back to its own lanes, D0 to D7 on the low chip and
    // D8 to D15 on the high one. The caller must then set chip.Data to match.
    if (data)
        for (const auto& [pin, line] : DataPins(sheet))
            text += std::to_string(pin) + "=D" + std::to_string(chip.Data[std::size_t(line)]) + "\n";
    return text;
}

struct BusCase {
    const char* Part;
    Lanes Wiring;
    // Passed unchanged to --byte-order, and also turned into a ByteOrder for the model.
    const char* Order;
    // Seeds both the random wiring and the image bytes, so a failing case can be repeated exactly.
    std::uint32_t Seed;
};

TEST_F(SplitTest, SplitsAndMergesAsTheBusDoes)
{
    const BusCase cases[] = {
        {"27C010", Lanes::Native, "big", 1},          {"27C010", Lanes::Native, "little", 2},
        {"27C020", Lanes::CrossedAddress, "big", 3},  {"27256", Lanes::CrossedAddress, "little", 4},
        {"27C010", Lanes::Crossed, "big", 5},         {"27C040", Lanes::Crossed, "little", 6},
        {"2716", Lanes::Crossed, "big", 7},           {"27C080", Lanes::Crossed, "big", 8},
    };
    for (const BusCase& c : cases) {
        SCOPED_TRACE(std::string(c.Part) + " " + c.Order + " " + std::to_string(c.Seed));
        const DatasheetChip& sheet = Datasheet(c.Part);
        std::mt19937 random(c.Seed);
        // A crossed pair is drawn for each case, and the steps below put back to plain order
        // whatever the case does not want shuffled.
        std::vector<BusChip> chips = CrossedPair(sheet.AddressLines, random);
        std::vector<std::string> wirings;
        // Native means that chip line n takes CPU line n. The model has to say so explicitly,
        // because the command is given no wiring at all.
        if (c.Wiring == Lanes::Native)
            for (BusChip& chip : chips)
                std::iota(chip.Address.begin(), chip.Address.end(), 0);
        // Both Native and CrossedAddress keep the data pins in their lanes: index 0 to 7 becomes
        // D0 to D7 on the low chip and D8 to D15 on the high one.
        if (c.Wiring != Lanes::Crossed) {
            std::iota(chips[0].Data.begin(), chips[0].Data.end(), 0);
            std::iota(chips[1].Data.begin(), chips[1].Data.end(), 8);
        }
        // For Native, wirings stays empty, so split and merge run on their defaults. Otherwise
        // both commands get the same two files, which the round trip depends on.
        if (c.Wiring != Lanes::Native) {
            PutText("low.txt", WiringText(chips[0], sheet, c.Wiring == Lanes::Crossed));
            PutText("high.txt", WiringText(chips[1], sheet, c.Wiring == Lanes::Crossed));
            wirings = {"--low-wiring", "low.txt", "--high-wiring", "high.txt"};
        }
        const ByteOrder order = std::string(c.Order) == "big" ? ByteOrder::Big : ByteOrder::Little;
        // Each 16-bit word leaves one byte in each chip, so the image is twice the chip's size:
        // 262144 bytes for a pair of 27C010, which hold 131072 each.
        const auto image = PutImage("game.bin", 2 * sheet.Size, c.Seed);

        const CliRun split = Run(Args({"split", "game.bin", "--byte-order", c.Order, "--low-output", "low.bin",
                                       "--high-output", "high.bin"},
                                      wirings));
        ASSERT_EQ(split.Status, 0) << split.Err;
        // Data lines that cross from one chip to the other are still one-to-one over the pair, so
        // they must not raise a warning.
        EXPECT_EQ(split.Err, "");
        // The low chip comes first, in the same order as chips, because MergeByMeaning takes the
        // two lists together.
        const std::vector<std::vector<std::uint8_t>> burnt = {Read("low.bin"), Read("high.bin")};
        EXPECT_EQ(burnt[0], SplitByMeaning(image, order, chips[0]));
        EXPECT_EQ(burnt[1], SplitByMeaning(image, order, chips[1]));

        const CliRun merge = Run(Args({"merge", "--byte-order", c.Order, "--low-chip-image", "low.bin",
                                       "--high-chip-image", "high.bin", "-o", "back.bin"},
                                      wirings));
        ASSERT_EQ(merge.Status, 0) << merge.Err;
        EXPECT_EQ(Read("back.bin"), MergeByMeaning(chips, burnt, order));
        // The round trip alone would also pass if split and merge made the same mistake in
        // opposite directions. The comparisons with the model above rule that out.
        EXPECT_EQ(Read("back.bin"), image);
    }
}

TEST_F(SplitTest, PinOptionsCrossTheLanesAndFillToPutsASmallerImageIntoBiggerChips)
{
    const auto image = PutImage("game.bin", 2 * Size27C010, 9);
    // The low chip's D0 pin (13) takes D8 and the high chip's takes D0.
    const CliRun run = Run({"split", "game.bin", "--byte-order", "big", "--low-output", "low.bin", "--high-output",
                            "high.bin", "--low-pin", "13=D8", "--high-pin=13=D0", "--fill-to", "27C020",
                            "--repeat"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The image is 262144 bytes and two 27C020 hold 524288, so --repeat lays it down exactly
    // twice. The expected contents are built by appending the image to itself before splitting.
    std::vector<std::uint8_t> filled = image;
    filled.insert(filled.end(), image.begin(), image.end());
    // A 27C020 has 18 address lines, since 2 to the 18th is 262144 bytes. In the data lists,
    // position 0 is the chip's D0 pin, so the leading 8 and 0 are the two lines exchanged by the
    // pin options.
    std::vector<BusChip> chips = {{std::vector<int>(18), {8, 1, 2, 3, 4, 5, 6, 7}},
                                  {std::vector<int>(18), {0, 9, 10, 11, 12, 13, 14, 15}}};
    for (BusChip& chip : chips)
        std::iota(chip.Address.begin(), chip.Address.end(), 0);
    EXPECT_EQ(Read("low.bin"), SplitByMeaning(filled, ByteOrder::Big, chips[0]));
    EXPECT_EQ(Read("high.bin"), SplitByMeaning(filled, ByteOrder::Big, chips[1]));
}

TEST_F(SplitTest, LinesOnTwoPinsOrNoneAreWarnedAboutAndStrictRefusesThem)
{
    PutImage("game.bin", 2 * Size27C010, 10);
    // Pin 12 is the low chip's A0, so 12=A1 leaves A0 without a pin and gives A1 two. Pin 13 of
    // the high chip normally takes D8, so 13=D3 drops D8 and adds a second pin to D3.
    const std::vector<std::string> split = {"split", "game.bin", "--byte-order", "little", "--low-output", "low.bin",
                                            "--high-output", "high.bin", "--high-pin", "13=D3", "--low-pin", "12=A1"};
    const std::vector<std::string> problems = {"romwire-cli: warning:   the low-byte chip: A0 reaches no pin",
                                               "romwire-cli: warning:   the low-byte chip: A1 reaches pins 11 and 12",
                                               "romwire-cli: warning:   D3 reaches pin 17 of the low-byte chip and "
                                               "pin 13 of the high-byte chip",
                                               "romwire-cli: warning:   D8 reaches no data pin"};
    const CliRun warned = Run(split);
    // Without --strict the problems are only warnings: split succeeds and writes its files.
    ASSERT_EQ(warned.Status, 0) << warned.Err;
    ExpectLinesInOrder(warned.Err, problems);
    // The warned run left this file behind. It has to go, or the check after the strict run could
    // not tell an old file from a new one. high.bin stays, as the merge below reads it.
    std::filesystem::remove(folder / "low.bin");

    const CliRun refused = Run(Args(split, {"--strict"}));
    EXPECT_EQ(refused.Status, 1);
    ExpectLinesInOrder(refused.Err, {"romwire-cli: the wirings are not one-to-one on the 16-bit bus, which "
                                     "--strict refuses:",
                                     "romwire-cli:   D8 reaches no data pin", "romwire-cli: nothing was written"});
    EXPECT_FALSE(std::filesystem::exists(folder / "low.bin"));

    // merge refuses this wiring without being given --strict. One file serves as both chips
    // because the two must be equally long.
    const CliRun merge = Run({"merge", "--byte-order", "little", "--low-chip-image", "high.bin", "--high-chip-image",
                              "high.bin", "-o", "back.bin", "--high-pin", "13=D3"});
    EXPECT_EQ(merge.Status, 1);
    ExpectLinesInOrder(merge.Err, {"romwire-cli:   D3 reaches pin 17 of the low-byte chip and pin 13 of the "
                                   "high-byte chip",
                                   "romwire-cli: nothing was written"});
    EXPECT_FALSE(std::filesystem::exists(folder / "back.bin"));
}

TEST_F(SplitTest, RefusesAndWritesNothing)
{
    PutImage("game.bin", 2 * Size27C010, 11);
    // One byte more than a pair of 27C010 holds, 262145, so the last byte has no partner to make a
    // word.
    PutImage("odd.bin", 2 * Size27C010 + 1, 12);
    // As large as one 27C010, so each half is 65536 bytes. That is too little for --chip 27C010,
    // which expects 131072 per chip.
    PutImage("small.bin", Size27C010, 13);
    PutImage("chip.bin", Size27C010, 14);
    PutImage("half.bin", Size27C010 / 2, 15);
    // The type 4 record sets the upper address half to 4, so the third record's single byte lies
    // at 0x40000. That is the first address past the 262144 bytes of a 27C010 pair. The first
    // record, at 0, serves the case where --offset 0x20000 starts above it.
    PutText("big.hex", HexRecord(0, 0, {1}) + HexRecord(4, 0, {0, 4}) + HexRecord(0, 0, {1}) + HexEnd);
    const std::vector<std::string> outputs = {"--low-output", "low.bin", "--high-output", "high.bin"};
    struct Case {
        std::vector<std::string> Args;
        // Status 2 goes with options that are missing, malformed or do not fit together, such as
        // --repeat without --fill-to. Status 1 goes with files, chips or wirings that do not
        // agree, including two outputs that name one file.
        int Status;
        // The message without its "romwire-cli: " prefix, which the loop adds.
        std::string Line;
    };
    // Rows that use the usual names append outputs, and those about the output names spell out
    // their own. "./low.bin" and "low.bin" must count as one file despite the different spelling,
    // and 0xFB is 251, one past the 250 data bytes an S-record holds here.
    const std::vector<Case> cases = {
        {Args({"split", "odd.bin", "--byte-order", "big"}, outputs), 1,
         "\"odd.bin\": the image is 262145 bytes long, an odd number, so it holds no whole 16-bit words"},
        {Args({"merge", "--byte-order", "big", "--low-chip-image", "chip.bin", "--high-chip-image", "half.bin"},
              {"-o", "back.bin"}),
         1, "\"chip.bin\" is 131072 bytes long and \"half.bin\" 65536 bytes: the two chips of one bus hold as much as each other"},
        {Args({"split", "game.bin"}, outputs), 2,
         "--byte-order is required: big (the first byte of each pair is D15-D8) or little (the first is D7-D0)"},
        {Args({"split", "game.bin", "--byte-order", "motorola"}, outputs), 2,
         "--byte-order: expected big or little, found \"motorola\""},
        {Args({"merge", "--low-chip-image", "chip.bin", "--high-chip-image", "chip.bin"}, {"-o", "back.bin"}), 2,
         "--byte-order is required: big (the first byte of each pair is D15-D8) or little (the first is D7-D0)"},
        {Args({"split", "game.bin", "--byte-order", "big", "--high-pin", "13=A3"}, outputs), 1,
         "the high-byte chip: pin 13 is data pin D0, so it cannot take address line A3"},
        {Args({"split", "game.bin", "--byte-order", "big", "--low-pin", "12=D9"}, outputs), 1,
         "the low-byte chip: pin 12 is address pin A0, so it cannot take data line D9"},
        {Args({"split", "game.bin", "--byte-order", "big", "--low-pin", "13=D16"}, outputs), 2,
         "--low-pin: expected a CPU line, A0 to A19 or D0 to D15, after \"=\", found \"D16\""},
        {Args({"split", "game.bin", "--byte-order", "big", "--low-pin", "12=~A0"}, outputs), 1,
         "the low-byte chip: pin 12 takes ~A0, but split and merge do not invert lines"},
        {Args({"merge", "--byte-order", "big", "--low-chip-image", "chip.bin", "--high-chip-image", "chip.bin",
               "--high-pin", "13=~D8"},
              {"-o", "back.bin"}),
         1, "the high-byte chip: pin 13 takes ~D8, but split and merge do not invert lines"},
        {Args({"split", "game.bin", "--byte-order", "big", "--high-pin", "2=A17"}, outputs), 1,
         "the high-byte chip: pin 2 cannot take A17: the 27C010 has address lines A0 to A16 only"},
        {{"split", "game.bin", "--byte-order", "big", "--low-output", "low.bin", "--high-output", "./low.bin"}, 1,
         "--low-output and --high-output both name \"./low.bin\"; give each chip a file of its own"},
        {{"split", "game.bin", "--byte-order", "big", "--low-output", "low.bin", "--high-output", "game.bin"}, 1,
         "the output \"game.bin\" would replace the input \"game.bin\"; name an output elsewhere"},
        {{"split", "game.bin", "--byte-order", "big", "--low-output", "-", "--high-output", "high.bin"}, 2,
         "split writes two files, so --low-output and --high-output name files, not standard output"},
        {Args({"split", "small.bin", "--byte-order", "big", "--chip", "27C010"}, outputs), 1,
         "\"small.bin\": each chip holds 65536 bytes, but the 27C010 holds 131072 bytes; --fill-to PART puts a smaller image "
         "into two chips of that part"},
        {Args({"split", "game.bin", "--byte-order", "big", "--fill-to", "27C512"}, outputs), 1,
         "\"game.bin\": the image is 262144 bytes long, more than two 27C512 hold, so it cannot be filled to them"},
        {Args({"split", "game.bin", "--byte-order", "big", "--repeat"}, outputs), 2,
         "--repeat says what fills the rest of bigger chips, so it needs --fill-to CHIP"},
        {{"split", "game.bin", "--byte-order", "big", "--low-output", "low.s19", "--high-output", "high.bin",
          "--record-size", "251"},
         2,
         "--record-size 251 is more than an S-record record holds, 250 data bytes, so \"low.s19\" cannot be written"},
        {Args({"merge", "--byte-order", "big", "--low-chip-image", "chip.bin", "--high-chip-image", "chip.bin"},
              {"-o", "back.bin", "--output-format", "srec", "--record-size", "0xFB"}),
         2,
         "--record-size 251 is more than an S-record record holds, 250 data bytes, so \"back.bin\" cannot be written"},
        {Args({"split", "big.hex", "--byte-order", "big", "--chip", "27C010"}, outputs), 1,
         "\"big.hex\":3: the record ends at address 0x40000, past the 262144 bytes that the pair of 27C010 holds"},
        {Args({"split", "big.hex", "--byte-order", "big", "--fill-to", "27C020", "--offset", "0x20000"}, outputs), 1,
         "\"big.hex\":1: the record starts at address 0x0000, below --offset 0x20000"},
        {Args({"merge", "--byte-order", "big", "--low-chip-image", "chip.bin", "--high-chip-image", "big.hex"},
              {"-o", "back.bin", "--chip", "27C010"}),
         1, "\"big.hex\":3: the record ends at address 0x40000, past the 131072 bytes that the 27C010 holds"},
    };
    for (const Case& c : cases) {
        const CliRun run = Run(c.Args);
        // A mismatch does not stop the loop, so the remaining rows still run, and the expected
        // line in the message tells which row failed.
        EXPECT_EQ(run.Status, c.Status) << c.Line << "\n" << run.Err;
        ExpectLinesInOrder(run.Err, {"romwire-cli: " + c.Line});
        // These are the output names used in the table, apart from game.bin, which is an input and
        // exists throughout. The folder is shared by all rows, so a file written by one row would
        // make the later ones fail as well.
        for (const char* output : {"low.bin", "high.bin", "back.bin", "low.s19"})
            EXPECT_FALSE(std::filesystem::exists(folder / output)) << c.Line;
    }
}

TEST_F(SplitTest, BothOutputsAreWrittenOrNeither)
{
    PutImage("game.bin", 2 * Size27C010, 16);
    // The earlier contents make a replaced file visible. If low.bin did not exist beforehand, the
    // test could not show that an old output survives the failure.
    PutText("low.bin", "old");
    // The high-byte output's folder is missing: the low-byte one stays as it was.
    const CliRun run = Run({"split", "game.bin", "--byte-order", "big", "--low-output", "low.bin", "--high-output",
                            InFolder("missing", "high.bin")});
    EXPECT_EQ(run.Status, 1);
    ExpectLinesInOrder(run.Err, {"romwire-cli: nothing was written"});
    EXPECT_EQ(Read("low.bin"), std::vector<std::uint8_t>({'o', 'l', 'd'}));
    // Listing the whole folder also catches leftovers under names the test does not know, such as
    // a temporary file, and a "missing" folder created along the way.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(PathToUtf8(entry.path().filename()));
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"game.bin", "low.bin"}));
}

} // namespace
} // namespace romwire::test
