// SPDX-License-Identifier: GPL-3.0-or-later
// The whole tool from the window, once per chip: open an image, choose the
// chip, wire several pins, save, and compare the saved file with the image
// that a board wired that way needs, worked out by the reference remap from
// the picks alone.

#include "reference_remap.h"
#include "user_actions.h"
#include "window_fixture.h"

#include <map>
#include <numeric>

namespace romwire::test {
namespace {

class EndToEndTest : public WindowTest, public ::testing::WithParamInterface<DatasheetChip> {};

TEST_P(EndToEndTest, SavedImageMatchesTheWiringPickedInTheWindow)
{
    const DatasheetChip& chip = GetParam();
    const int top = chip.AddressLines - 1;
    const std::vector<std::uint8_t> image = RandomBytes(chip.Size, 11);
    Open(WriteImage("PRG.bin", image));
    ChooseChip();

    // The CPU line reaching each native address line, and each data line:
    // its own until picked otherwise.
    LineWiring wiring;
    wiring.AddressLineCount = chip.AddressLines;
    std::iota(wiring.AddressSource.begin(), wiring.AddressSource.end(), 0);
    std::iota(wiring.DataSource.begin(), wiring.DataSource.begin() + wiring.DataLineCount, 0);

    // A0 and A1 crossed, the top line crossed with A5, A12 -> A7 -> A3 in a ring.
    const std::map<int, int> addressWiring = {{0, 1}, {1, 0}, {top, 5}, {5, top}, {12, 7}, {7, 3}, {3, 12}};
    bool byMouse = true;
    for (const auto& [native, cpuLine] : addressWiring) {
        PickComboBox& box = AddressBox(SlotOfAddressLine(native));
        ASSERT_TRUE(box.isEnabled()) << "A" << native;
        byMouse ? PickWithMouse(box, cpuLine) : PickWithKeyboard(box, cpuLine);
        byMouse = !byMouse;
        wiring.AddressSource[std::size_t(native)] = cpuLine;
    }
    // D0 and D7 crossed, D2 and D5 crossed, D3 picked as itself.
    const std::map<int, int> dataWiring = {{0, 7}, {7, 0}, {2, 5}, {5, 2}, {3, 3}};
    for (const auto& [slot, cpuLine] : dataWiring) {
        byMouse ? PickWithMouse(DataBox(slot), cpuLine) : PickWithKeyboard(DataBox(slot), cpuLine);
        byMouse = !byMouse;
        wiring.DataSource[std::size_t(slot)] = cpuLine;
    }
    ASSERT_EQ(AddressBox(SlotOfAddressLine(top)).Text(), "A5");
    ASSERT_EQ(DataBox(0).Text(), "D7");

    SaveTo(folder / "Output.bin");

    ASSERT_TRUE(dialogs->Messages.empty()) << dialogs->Messages[0].Text.toStdString();
    const std::vector<std::uint8_t> saved = ReadFile(folder / "Output.bin");
    ASSERT_EQ(saved.size(), chip.Size);
    EXPECT_TRUE(saved == RemapByMeaning(image, wiring));
    EXPECT_EQ(ReadFile(folder / "PRG.bin"), image) << "the opened file is left alone";
}

INSTANTIATE_TEST_SUITE_P(EveryChip, EndToEndTest, ::testing::ValuesIn(Datasheets32), ChipTestName);

} // namespace
} // namespace romwire::test
