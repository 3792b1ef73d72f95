// SPDX-License-Identifier: GPL-3.0-or-later
// remap and --inverse on the 16-bit chips held against the chip worked out
// from its meaning, with seeded wirings of every address and data line, both
// byte orders of the image and both of the chip's image.

#include "cli_test.h"
#include "word_bus_model.h"
#include "word_datasheet.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <utility>

namespace romwire::test {
namespace {

using WordRemapTest = CliTest;

const WordDatasheetChip& WordDatasheet(std::string_view part)
{
    const auto found = std::find_if(WordDatasheets.begin(), WordDatasheets.end(),
                                    [part](const WordDatasheetChip& chip) { return chip.Part == part; });
    EXPECT_NE(found, WordDatasheets.end()) << part;
    return *found;
}

// The wiring file that puts `chip` on the pins of `sheet`.
std::string WiringText(const BusChip& chip, const WordDatasheetChip& sheet)
{
    std::string text;
    for (std::size_t j = 0; j < sheet.AddressPins.size(); ++j)
        text += std::to_string(sheet.AddressPins[j]) + "=A" + std::to_string(chip.Address[j]) + "\n";
    for (std::size_t j = 0; j < sheet.DataPins.size(); ++j)
        text += std::to_string(sheet.DataPins[j]) + "=D" + std::to_string(chip.Data[j]) + "\n";
    return text;
}

// `bytes`, whose words are low byte first, in `order`.
std::vector<std::uint8_t> InOrder(std::vector<std::uint8_t> bytes, ByteOrder order)
{
    if (order == ByteOrder::Big)
        for (std::size_t at = 0; at + 1 < bytes.size(); at += 2)
            std::swap(bytes[at], bytes[at + 1]);
    return bytes;
}

ByteOrder OrderOf(const std::string& text)
{
    return text == "big" ? ByteOrder::Big : ByteOrder::Little;
}

struct WordCase {
    const char* Part;
    const char* ImageOrder;
    const char* ChipOrder; // --output-byte-order; none: left out, low byte first
    std::uint32_t Seed;
    bool Fill; // an image of half the chip, put into it with --fill-to
};

TEST_F(WordRemapTest, RemapsAndUndoesTheWordsAsTheChipDoes)
{
    const WordCase cases[] = {
        {"27C1024", "big", nullptr, 1, false},    {"27C2048", "little", "big", 2, false},
        {"27C400", "big", "big", 3, false},       {"27C4096", "little", "little", 4, false},
        {"27C4096", "big", nullptr, 5, true},     {"27C800", "big", "little", 6, false},
        {"27C160", "little", nullptr, 7, false},  {"27C160", "big", "big", 8, true},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(std::string(c.Part) + " " + c.ImageOrder + " " + (c.ChipOrder ? c.ChipOrder : "-") + " "
                     + std::to_string(c.Seed));
        const WordDatasheetChip& sheet = WordDatasheet(c.Part);
        std::mt19937 random(c.Seed);
        BusChip chip{std::vector<int>(sheet.AddressPins.size()), std::vector<int>(16)};
        std::iota(chip.Address.begin(), chip.Address.end(), 0);
        std::shuffle(chip.Address.begin(), chip.Address.end(), random);
        std::iota(chip.Data.begin(), chip.Data.end(), 0);
        std::shuffle(chip.Data.begin(), chip.Data.end(), random);
        PutText("board.txt", WiringText(chip, sheet));
        std::vector<std::uint8_t> image = PutImage("game.bin", c.Fill ? sheet.Size / 2 : sheet.Size, c.Seed);
        image.resize(sheet.Size, 0xFF);
        const std::vector<std::string> orders =
            c.ChipOrder ? std::vector<std::string>{"--byte-order", c.ImageOrder, "--output-byte-order", c.ChipOrder}
                        : std::vector<std::string>{"--byte-order", c.ImageOrder};
        const ByteOrder imageOrder = OrderOf(c.ImageOrder);
        const ByteOrder chipOrder = OrderOf(c.ChipOrder ? c.ChipOrder : "little");

        const CliRun run = Run(Args({"remap", c.Fill ? "--fill-to" : "--chip", c.Part, "--wiring", "board.txt", "-o",
                                     "chip.bin", "game.bin"},
                                    orders));
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        const std::vector<std::uint8_t> lowFirst = SplitByMeaning(image, imageOrder, chip);
        EXPECT_EQ(Read("chip.bin"), InOrder(lowFirst, chipOrder));

        const CliRun back = Run(
            Args({"remap", "--chip", c.Part, "--wiring", "board.txt", "--inverse", "-o", "back.bin", "chip.bin"}, orders));
        ASSERT_EQ(back.Status, 0) << back.Err;
        EXPECT_EQ(Read("back.bin"), MergeByMeaning({chip}, {lowFirst}, imageOrder));
        EXPECT_EQ(Read("back.bin"), image);
    }
}

} // namespace
} // namespace romwire::test
