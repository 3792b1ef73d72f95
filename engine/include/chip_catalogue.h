#pragma once

// The four supported EPROMs, recognised by image size alone.

#include "pin_map.h"

#include <array>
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
    std::int32_t Capacity;            // exact image length; 2^AddressLineCount
    std::string_view DisplayName;     // the target-chip box's one entry
    int AddressLineCount;             // 17..20
    std::span<const FixedSlot> FixedSlots;

    friend bool operator==(const ChipProfile& a, const ChipProfile& b) { return a.Capacity == b.Capacity; }
};

namespace detail {
inline constexpr std::array<FixedSlot, 3> FixedSlots27C010 = {{{{0}, "VPP"}, {{19}, "/PGM"}, {{18}, "NC"}}};
inline constexpr std::array<FixedSlot, 2> FixedSlots27C020 = {{{{0}, "VPP"}, {{19}, "/PGM"}}};
inline constexpr std::array<FixedSlot, 1> FixedSlots27C040 = {{{{0}, "VPP"}}};
} // namespace detail

// The four profiles in ascending size.
inline constexpr std::array<ChipProfile, 4> ChipCatalogue = {{
    {0x20000, "27C010  128KB", 17, detail::FixedSlots27C010},
    {0x40000, "27C020  256KB", 18, detail::FixedSlots27C020},
    {0x80000, "27C040  512KB", 19, detail::FixedSlots27C040},
    {0x100000, "27C080  1024KB", 20, {}},
}};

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

namespace detail {
constexpr bool FixedSlotsAreExactlyTheUnusedLines(const ChipProfile& chip)
{
    for (int s = 0; s < AddressPinSlotCount; ++s) {
        const bool unused = NativeLine(AddressPinSlot{s}) >= chip.AddressLineCount;
        if (unused != FixedSlotText(chip, AddressPinSlot{s}).has_value())
            return false;
    }
    return true;
}

constexpr bool CatalogueIsConsistent()
{
    std::int32_t previous = 0;
    for (const ChipProfile& chip : ChipCatalogue) {
        if (chip.AddressLineCount < 17 || chip.AddressLineCount > AddressLineLimit
            || chip.Capacity != (std::int32_t{1} << chip.AddressLineCount) || chip.Capacity <= previous
            || !FixedSlotsAreExactlyTheUnusedLines(chip))
            return false;
        previous = chip.Capacity;
    }
    return true;
}
} // namespace detail

static_assert(detail::CatalogueIsConsistent(),
              "each chip holds 2^AddressLineCount bytes, the catalogue ascends, and a chip's fixed slots are "
              "exactly the slots whose native line it lacks");

} // namespace romwire
