// SPDX-License-Identifier: GPL-3.0-or-later
// detect: the wiring it writes is the board's, read back by remap, and
// images that leave lines open say which ones instead of guessing.

#include "banked_image.h"
#include "cli_test.h"

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>

namespace romwire::test {
namespace {

class DetectTest : public CliTest {
protected:
    std::string ReadText(const std::string& name) const
    {
        const auto bytes = Read(name);
        return {bytes.begin(), bytes.end()};
    }

    // The pins of a wiring file as detect writes it: '#' lines and
    // "PIN=LINE" lines only, nothing else.
    static PinLines ParseWiring(const std::string& text)
    {
        PinLines pins;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.starts_with("#"))
                continue;
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos) {
                ADD_FAILURE() << "not PIN=LINE: \"" << line << "\"";
                continue;
            }
            const int pin = std::stoi(line.substr(0, equals));
            EXPECT_TRUE(pins.emplace(pin, line.substr(equals + 1)).second) << "pin " << pin << " twice";
        }
        return pins;
    }

    // Runs detect on the pair, into a file, and gives the file's text.
    std::string DetectInto(const std::string& cpu, const std::string& chip, const std::string& output,
                           const std::vector<std::string>& more = {})
    {
        const CliRun run = Run(Args({"detect", "--cpu-image", cpu, "--chip-image", chip, "-o", output}, more));
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, "");
        lastErr = run.Err;
        return ReadText(output);
    }

    std::string lastErr;
};

TEST_F(DetectTest, EveryChipGivesBackRandomWiringsOfItsProbe)
{
    std::uint32_t seed = 500;
    for (const DatasheetChip& chip : Datasheets) {
        SCOPED_TRACE(chip.Part);
        const CliRun probe =
            Run({"probe", "--chip", std::string(chip.Part), "-o", "probe.bin", "--seed", std::to_string(seed)});
        ASSERT_EQ(probe.Status, 0) << probe.Err;
        const auto probeBytes = Read("probe.bin");
        ASSERT_EQ(probeBytes.size(), chip.Size);

        for (int round = 0; round < 3; ++round) {
            const PinLines wiring = RandomOneToOne(chip, ++seed);
            SCOPED_TRACE("wiring seed " + std::to_string(seed));
            PutText("board.txt", WiringFileText(wiring));

            // The probe as the CPU's image, the chip burnt from it.
            ASSERT_EQ(Run({"remap", "--wiring", "board.txt", "-o", "chip.bin", "probe.bin"}).Status, 0);
            ASSERT_EQ(Read("chip.bin"), ChipImage(probeBytes, wiring, chip));
            const CliRun found = Run({"detect", "--cpu-image", "probe.bin", "--chip-image", "chip.bin"});
            ASSERT_EQ(found.Status, 0) << found.Err;
            EXPECT_EQ(found.Err, "");
            EXPECT_EQ(ParseWiring(found.Out), wiring);

            // The probe burnt as it is, and what the CPU reads back through
            // the board: the walk-through's way round.
            ASSERT_EQ(Run({"remap", "--inverse", "--wiring", "board.txt", "-o", "readback.bin", "probe.bin"}).Status,
                      0);
            const auto readback = Read("readback.bin");
            ASSERT_EQ(ChipImage(readback, wiring, chip), probeBytes);
            EXPECT_EQ(ParseWiring(DetectInto("readback.bin", "probe.bin", "found.txt")), wiring);
            EXPECT_EQ(lastErr, "");
            std::filesystem::remove(folder / "again.bin");
            ASSERT_EQ(Run({"remap", "--wiring", "found.txt", "-o", "again.bin", "readback.bin"}).Status, 0);
            EXPECT_EQ(Read("again.bin"), probeBytes);
        }
    }
}

// A board that inverts lines: detect writes them as "~" lines, and remap
// with what it wrote burns the chip image again.
TEST_F(DetectTest, InvertedLinesAreFoundAndWrittenWithATilde)
{
    std::uint32_t seed = 900;
    for (const char* part : {"2716", "27256", "27C040"}) {
        const DatasheetChip& chip = Datasheet(part);
        SCOPED_TRACE(part);
        ASSERT_EQ(Run({"probe", "--chip", part, "-o", "probe.bin"}).Status, 0);
        const auto probeBytes = Read("probe.bin");
        PinLines wiring = RandomOneToOne(chip, ++seed);
        std::mt19937 random(seed);
        for (auto& [pin, line] : wiring)
            if (random() % 3 == 0)
                line = "~" + line;
        const auto chipBytes = ChipImage(probeBytes, wiring, chip);
        WriteFile(folder / "chip.bin", chipBytes);

        EXPECT_EQ(ParseWiring(DetectInto("probe.bin", "chip.bin", "found.txt")), wiring);
        EXPECT_EQ(lastErr, "");
        std::filesystem::remove(folder / "again.bin");
        ASSERT_EQ(Run({"remap", "--wiring", "found.txt", "-o", "again.bin", "probe.bin"}).Status, 0);
        EXPECT_EQ(Read("again.bin"), chipBytes);
    }
}

// The CPU line's pin in a wiring file's pins, as text.
std::string PinOfLine(const PinLines& pins, const std::string& line)
{
    const auto at = std::find_if(pins.begin(), pins.end(), [&](const auto& p) { return p.second == line; });
    return at == pins.end() ? "none" : std::to_string(at->first);
}

struct StructureCase {
    const char* Name;
    std::vector<std::uint8_t> Image;
    int AddressLines;
    std::vector<std::vector<std::string>> Groups; // CPU lines the images cannot tell apart
    // The groups as detect names them, each line with its pin in the wiring written.
    std::function<std::vector<std::string>(const PinLines&)> GroupLines;
};

TEST_F(DetectTest, StructuredImagesNameTheirAmbiguousLinesAndGiveAWiringThatFits)
{
    const std::vector<StructureCase> cases = {
        // A program ROM as it is often dumped: a 32 KiB bank of code and 0xFF
        // padding, repeated over the 27C020, so A15 to A17 select nothing.
        {"banked program", BankedImage(32768, 8, 21000, 0xFF, 31), 18, {{"A15", "A16", "A17"}},
         [](const PinLines& found) {
             return std::vector<std::string>{"A15 (pin " + PinOfLine(found, "A15") + "), A16 (pin "
                                             + PinOfLine(found, "A16") + ") and A17 (pin " + PinOfLine(found, "A17")
                                             + ")"};
         }},
        // A character ROM for a 27C010: 6-bit pixel values and 0xFF padding,
        // so D6 and D7 are equal in every byte; its 64 KiB appear twice.
        {"character ROM", BankedImage(65536, 2, 40000, 0x3F, 32), 17, {{"D6", "D7"}},
         [](const PinLines& found) {
             return std::vector<std::string>{"D6 (pin " + PinOfLine(found, "D6") + ") and D7 (pin "
                                             + PinOfLine(found, "D7") + ")"};
         }},
    };
    std::uint32_t seed = 700;
    for (const StructureCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto& cpu = c.Image;
        WriteFile(folder / "cpu.bin", cpu);
        const PinLines truth = RandomOneToOne(c.AddressLines, ++seed);
        PutText("board.txt", WiringFileText(truth));
        ASSERT_EQ(Run({"remap", "--wiring", "board.txt", "-o", "chip.bin", "cpu.bin"}).Status, 0);
        const auto chip = Read("chip.bin");
        ASSERT_EQ(chip, ChipImage(cpu, truth));

        const std::string file = DetectInto("cpu.bin", "chip.bin", "found.txt");
        const PinLines found = ParseWiring(file);

        // Every line outside the groups where the board has it; each group's
        // lines on the pins that the board gives that group.
        const auto groupOf = [&](const std::string& line) -> const std::vector<std::string>* {
            for (const auto& group : c.Groups)
                if (std::find(group.begin(), group.end(), line) != group.end())
                    return &group;
            return nullptr;
        };
        ASSERT_EQ(found.size(), truth.size());
        for (const auto& [pin, line] : truth) {
            ASSERT_TRUE(found.contains(pin)) << pin;
            if (groupOf(line) == nullptr)
                EXPECT_EQ(found.at(pin), line) << "pin " << pin;
            else
                EXPECT_EQ(groupOf(found.at(pin)), groupOf(line)) << "pin " << pin;
        }

        const std::vector<std::string> groupLines = c.GroupLines(found);
        std::string expectedErr = "romwire-cli: warning: the images cannot tell some lines apart, so the wiring given "
                                  "is one of several that fit: the lines of each group below can change places "
                                  "among their pins\n";
        for (const std::string& line : groupLines)
            expectedErr += "romwire-cli: warning:   " + line + "\n";
        expectedErr += "romwire-cli: warning: every one of them remaps \"cpu.bin\" into \"chip.bin\", but another image may "
                       "need the board's own wiring; detect from a probe image (romwire-cli probe) to tell these "
                       "lines apart\n";
        EXPECT_EQ(lastErr, expectedErr);

        // The file says so too, behind '#', and is still a wiring that fits.
        EXPECT_NE(file.find("\n# this wiring is one of several that fit the images it was detected from: the lines "
                            "of each group below can change places among their pins\n"),
                  std::string::npos)
            << file;
        for (const std::string& line : groupLines)
            EXPECT_NE(file.find("\n#   " + line + "\n"), std::string::npos) << line << " in\n" << file;
        ASSERT_EQ(Run({"remap", "--wiring", "found.txt", "-o", "again.bin", "cpu.bin"}).Status, 0);
        EXPECT_EQ(Read("again.bin"), chip);
    }
}

TEST_F(DetectTest, AnySizeDetectsFromAPowerOfTwoOfNoChipsSize)
{
    const auto cpu = PutImage("cpu.bin", 1024, 41); // half the smallest chip
    const PinLines wiring = RandomOneToOne(10, 42);
    PutText("board.txt", WiringFileText(wiring));
    ASSERT_EQ(Run({"remap", "--any-size", "--wiring", "board.txt", "-o", "chip.bin", "cpu.bin"}).Status, 0);
    const auto chip = Read("chip.bin");
    ASSERT_EQ(chip, ChipImage(cpu, wiring));

    EXPECT_EQ(ParseWiring(DetectInto("cpu.bin", "chip.bin", "found.txt", {"--any-size"})), wiring);
    EXPECT_EQ(lastErr, "");
    ASSERT_EQ(Run({"remap", "--any-size", "--wiring", "found.txt", "-o", "again.bin", "cpu.bin"}).Status, 0);
    EXPECT_EQ(Read("again.bin"), chip);
}

TEST_F(DetectTest, TheOutputReplacesAnOldFileWhole)
{
    PutImage("cpu.bin", Size27C010, 43);
    PutImage("old.txt", 5000, 44); // longer than any wiring file
    const CliRun printed = Run({"detect", "--cpu-image", "cpu.bin", "--chip-image", "cpu.bin"});
    ASSERT_EQ(printed.Status, 0) << printed.Err;
    const std::string file = DetectInto("cpu.bin", "cpu.bin", "old.txt");
    EXPECT_EQ(file, printed.Out);

    // An image against itself: every pin of the chip on its own line.
    PinLines native;
    for (const auto& [pin, line] : AddressPinsOf(17))
        native[pin] = std::string(1, 'A').append(std::to_string(line));
    for (const auto& [pin, line] : DataPins())
        native[pin] = std::string(1, 'D').append(std::to_string(line));
    EXPECT_EQ(ParseWiring(file), native);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"cpu.bin", "old.txt"}));
}

} // namespace
} // namespace romwire::test
