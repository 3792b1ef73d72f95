// The whole tool from the window, once per chip: open an image, choose the
// chip, wire several pins, save, and compare the saved file with the image
// that a board wired that way needs, worked out here from the wiring alone.

#include "user_actions.h"
#include "window_fixture.h"

#include <array>
#include <map>

namespace romwire::test {
namespace {

// The chip's own address line on each address-pin box's pin.
constexpr std::array<int, 20> NativeLineOfSlot = {19, 16, 15, 12, 7, 6, 5, 4, 3, 2, 1, 0, 10, 11, 9, 8, 13, 14, 17, 18};

int SlotOfNativeLine(int line)
{
    for (int slot = 0; slot < 20; ++slot)
        if (NativeLineOfSlot[std::size_t(slot)] == line)
            return slot;
    throw std::logic_error("no slot carries that line");
}

struct Chip {
    const char* Name;
    std::size_t Size;
    int AddressLines;
};

void PrintTo(const Chip& chip, std::ostream* out) { *out << chip.Name; }

// The image a board needs in the chip when CPU address line addressLine[N]
// reaches the chip's pin of line AN, and CPU data line dataLine[s] the pin of
// Ds: the CPU's address i reaches chip address sum(bit addressLine[N] of i
// << N), and the byte read there must carry the CPU's bit dataLine[s] on Ds.
std::vector<std::uint8_t> ImageForWiring(const std::vector<std::uint8_t>& image, const std::vector<int>& addressLine,
                                         const std::array<int, 8>& dataLine)
{
    std::vector<std::uint8_t> chip(image.size(), 0);
    for (std::size_t i = 0; i < image.size(); ++i) {
        std::size_t at = 0;
        for (std::size_t n = 0; n < addressLine.size(); ++n)
            at |= ((i >> addressLine[n]) & 1u) << n;
        unsigned byte = 0;
        for (std::size_t s = 0; s < 8; ++s)
            byte |= ((image[i] >> dataLine[s]) & 1u) << s;
        chip.at(at) = static_cast<std::uint8_t>(byte);
    }
    return chip;
}

class EndToEndTest : public WindowTest, public ::testing::WithParamInterface<Chip> {};

TEST_P(EndToEndTest, SavedImageMatchesTheWiringPickedInTheWindow)
{
    const Chip& chip = GetParam();
    const int top = chip.AddressLines - 1;
    const std::vector<std::uint8_t> image = RandomBytes(chip.Size, 11);
    Open(WriteImage("PRG.bin", image));
    ChooseChip();

    // CPU line reaching each chip address line, and each data line.
    std::vector<int> addressLine(std::size_t(chip.AddressLines));
    for (int n = 0; n < chip.AddressLines; ++n)
        addressLine[std::size_t(n)] = n;
    std::array<int, 8> dataLine = {0, 1, 2, 3, 4, 5, 6, 7};

    // A0 and A1 crossed, the top line crossed with A5, A12 -> A7 -> A3 in a ring.
    const std::map<int, int> addressWiring = {{0, 1}, {1, 0}, {top, 5}, {5, top}, {12, 7}, {7, 3}, {3, 12}};
    bool byMouse = true;
    for (const auto& [chipLine, cpuLine] : addressWiring) {
        PickComboBox& box = AddressBox(SlotOfNativeLine(chipLine));
        ASSERT_TRUE(box.isEnabled()) << "A" << chipLine;
        byMouse ? PickWithMouse(box, cpuLine) : PickWithKeyboard(box, cpuLine);
        byMouse = !byMouse;
        addressLine[std::size_t(chipLine)] = cpuLine;
    }
    // D0 and D7 crossed, D2 and D5 crossed, D3 picked as itself.
    const std::map<int, int> dataWiring = {{0, 7}, {7, 0}, {2, 5}, {5, 2}, {3, 3}};
    for (const auto& [slot, cpuLine] : dataWiring) {
        byMouse ? PickWithMouse(DataBox(slot), cpuLine) : PickWithKeyboard(DataBox(slot), cpuLine);
        byMouse = !byMouse;
        dataLine[std::size_t(slot)] = cpuLine;
    }
    ASSERT_EQ(AddressBox(SlotOfNativeLine(top)).Text(), "A5");
    ASSERT_EQ(DataBox(0).Text(), "D7");

    SaveTo(folder / "Output.bin");

    ASSERT_TRUE(dialogs->Messages.empty()) << dialogs->Messages[0].Text.toStdString();
    const std::vector<std::uint8_t> saved = ReadFile(folder / "Output.bin");
    ASSERT_EQ(saved.size(), chip.Size);
    EXPECT_TRUE(saved == ImageForWiring(image, addressLine, dataLine));
    EXPECT_EQ(ReadFile(folder / "PRG.bin"), image) << "the opened file is left alone";
}

INSTANTIATE_TEST_SUITE_P(EveryChip, EndToEndTest,
                         ::testing::Values(Chip{"27C010", 131072, 17}, Chip{"27C020", 262144, 18},
                                           Chip{"27C040", 524288, 19}, Chip{"27C080", 1048576, 20}),
                         [](const ::testing::TestParamInfo<Chip>& info) { return std::string("Chip") + info.param.Name; });

} // namespace
} // namespace romwire::test
