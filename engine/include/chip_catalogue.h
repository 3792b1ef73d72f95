// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's EPROMs, recognised by image size alone: the 32-pin chips of
// ChipPinouts, each with the address slots whose pins it uses for no line.

#include "chip_pinouts.h"
#include "pin_map.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace romwire {

// An address slot whose pin carries no address line on a chip, and the pin
// function that its box shows instead.
struct FixedSlot {
    AddressPinSlot Slot;
    std::string_view Text;
};

struct ChipProfile {
    std::int32_t Capacity;        // exact image length; 2^AddressLineCount
    std::string_view DisplayName; // the target-chip box's one entry
    int AddressLineCount;
    // The slots of the native lines that the chip lacks, from the highest
    // line down, each with its pin's function on the chip.
    std::span<const FixedSlot> FixedSlots;
    const ChipPinout* Pinout; // its row of ChipPinouts

    friend bool operator==(const ChipProfile& a, const ChipProfile& b) { return a.Capacity == b.Capacity; }
};

namespace detail {
constexpr std::size_t WindowChipCount()
{
    std::size_t count = 0;
    for (const ChipPinout& chip : ChipPinouts)
        count += chip.PinCount == WindowPackagePins;
    return count;
}

struct FixedSlotList {
    std::array<FixedSlot, AddressPinSlotCount> Slots{};
    std::size_t Count = 0;
};

constexpr FixedSlotList FixedSlotsOf(const ChipPinout& chip)
{
    FixedSlotList list;
    for (int line = LargestWindowChip().AddressLineCount - 1; line >= 0; --line) {
        const AddressPinSlot slot = AddressSlotOfNativeLine(line);
        const ChipPin pin = chip.Pins[static_cast<std::size_t>(PinOf(slot) - 1)];
        if (pin.Function != PinFunction::AddressLine)
            list.Slots[list.Count++] = {slot, PinFunctionName(pin.Function)};
    }
    return list;
}

// Index i in ChipPinouts of the window's chips, in ascending size.
constexpr std::array<std::size_t, WindowChipCount()> WindowChipRows()
{
    std::array<std::size_t, WindowChipCount()> rows{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < ChipPinouts.size(); ++i)
        if (ChipPinouts[i].PinCount == WindowPackagePins)
            rows[n++] = i;
    return rows;
}

inline constexpr std::array<FixedSlotList, WindowChipCount()> FixedSlotLists = [] {
    std::array<FixedSlotList, WindowChipCount()> lists{};
    for (std::size_t n = 0; n < lists.size(); ++n)
        lists[n] = FixedSlotsOf(ChipPinouts[WindowChipRows()[n]]);
    return lists;
}();

constexpr std::array<ChipProfile, WindowChipCount()> Catalogue()
{
    std::array<ChipProfile, WindowChipCount()> profiles{};
    for (std::size_t n = 0; n < profiles.size(); ++n) {
        const ChipPinout& chip = ChipPinouts[WindowChipRows()[n]];
        profiles[n] = {chip.Size, chip.DisplayName, chip.AddressLineCount,
                       std::span<const FixedSlot>(FixedSlotLists[n].Slots.data(), FixedSlotLists[n].Count), &chip};
    }
    return profiles;
}
} // namespace detail

// The profiles in ascending size.
inline constexpr std::array<ChipProfile, detail::WindowChipCount()> ChipCatalogue = detail::Catalogue();

// The profile whose Capacity equals size exactly, or none.
constexpr std::optional<ChipProfile> FindChipBySize(std::int32_t size)
{
    for (const ChipProfile& chip : ChipCatalogue)
        if (chip.Capacity == size)
            return chip;
    return std::nullopt;
}

// The profile's text for a slot it keeps fixed, or none for an offered slot.
constexpr std::optional<std::string_view> FixedSlotText(const ChipProfile& chip, AddressPinSlot slot)
{
    for (const FixedSlot& fixed : chip.FixedSlots)
        if (fixed.Slot == slot)
            return fixed.Text;
    return std::nullopt;
}

// The profile's chip in ChipPinouts, a 32-pin one.
constexpr const ChipPinout& PinoutOf(const ChipProfile& profile) { return *profile.Pinout; }

} // namespace romwire
