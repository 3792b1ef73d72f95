#pragma once

// The 32-pin package that all four supported EPROMs share, and the slots
// through which the window and the engine name its address and data pins.
//
// The words that the code, its messages and its documents use, each for one
// idea only:
//  - pin: a pin of the chip's package, by its number.
//  - CPU line: an address line A0..A19 or data line D0..D7 of the processor on
//    the user's board. The entries of a pin box name CPU lines.
//  - native line: the address or data line that the chip itself has on a
//    pin, as its datasheet names it. A pin box's default text names it.
//  - wiring: which CPU line reaches each pin. A pin that a wiring does not
//    mention keeps its native line: the CPU line of the same name reaches
//    it. In the chip's own wiring every pin keeps its native line.
//  - slot: the index of an address-pin or data-pin box, AddressPinSlot or
//    DataPinSlot.
//  - column: bit j of every row of a bit table. In the working tables column
//    j belongs to native line j, and takes the column of the CPU line that
//    reaches its pin.
//  - fixed: a pin whose function is no CPU line (GND, /CE, /OE, VCC on every
//    chip; VPP, /PGM, NC on some), and a chip's fixed slots, whose pins are
//    such pins on that chip. Fixed means nothing else.

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace romwire {

inline constexpr int AddressPinSlotCount = 20;
inline constexpr int DataPinSlotCount = 8;
inline constexpr int AddressLineLimit = 20; // CPU address lines A0..A19
inline constexpr int DataLineLimit = 8;     // CPU data lines D0..D7

// Index of an address-pin box, 0..19: one for every package pin that
// carries an address line on at least one of the four chips.
struct AddressPinSlot {
    int Index;
    friend constexpr bool operator==(AddressPinSlot, AddressPinSlot) = default;
};

// Index of a data-pin box, 0..7; data slot s is chip data line Ds.
struct DataPinSlot {
    int Index;
    friend constexpr bool operator==(DataPinSlot, DataPinSlot) = default;
};

constexpr bool IsValid(AddressPinSlot slot) { return slot.Index >= 0 && slot.Index < AddressPinSlotCount; }
constexpr bool IsValid(DataPinSlot slot) { return slot.Index >= 0 && slot.Index < DataPinSlotCount; }

// The native address line of each address slot's pin.
inline constexpr std::array<int, AddressPinSlotCount> AddressSlotNativeLines = {
    19, 16, 15, 12, 7, 6, 5, 4, 3, 2, 1, 0, 10, 11, 9, 8, 13, 14, 17, 18,
};

// The native line of the slot's pin. Throws std::out_of_range for a slot
// outside 0..19 (address) or 0..7 (data).
constexpr int NativeLine(AddressPinSlot slot)
{
    if (!IsValid(slot))
        throw std::out_of_range("address pin slot out of range");
    return AddressSlotNativeLines[static_cast<std::size_t>(slot.Index)];
}

constexpr int NativeLine(DataPinSlot slot)
{
    if (!IsValid(slot))
        throw std::out_of_range("data pin slot out of range");
    return slot.Index;
}

// The address slot whose pin carries native address line `line`. Throws
// std::out_of_range for a line outside 0..19.
constexpr AddressPinSlot AddressSlotOfNativeLine(int line)
{
    for (int s = 0; s < AddressPinSlotCount; ++s)
        if (AddressSlotNativeLines[static_cast<std::size_t>(s)] == line)
            return AddressPinSlot{s};
    throw std::out_of_range("native address line out of range");
}

// "A" or "D" followed by the line number in decimal, no leading zeros.
std::string AddressLineText(int line);
std::string DataLineText(int line);

enum class PinSide { Left, Right };
enum class PinRole { AddressPin, DataPin, FixedPin };

struct Dip32Pin {
    int Pin;                    // 1..32
    PinSide Side;               // Left for 1..16, Right for 17..32
    int Row;                    // 0..15, counted from the notch end
    PinRole Role;
    int Slot;                   // address or data slot; -1 for a fixed pin
    std::string_view FixedText; // what a fixed pin shows; empty otherwise
};

namespace detail {
constexpr Dip32Pin Address(int pin, int slot)
{
    return {pin, pin <= 16 ? PinSide::Left : PinSide::Right, pin <= 16 ? pin - 1 : 32 - pin,
            PinRole::AddressPin, slot, {}};
}
constexpr Dip32Pin Data(int pin, int slot)
{
    return {pin, pin <= 16 ? PinSide::Left : PinSide::Right, pin <= 16 ? pin - 1 : 32 - pin,
            PinRole::DataPin, slot, {}};
}
constexpr Dip32Pin Fixed(int pin, std::string_view text)
{
    return {pin, pin <= 16 ? PinSide::Left : PinSide::Right, pin <= 16 ? pin - 1 : 32 - pin,
            PinRole::FixedPin, -1, text};
}
} // namespace detail

// The package in pin order: Dip32PinMap[p - 1] is pin p.
inline constexpr std::array<Dip32Pin, 32> Dip32PinMap = {
    detail::Address(1, 0),    detail::Address(2, 1),   detail::Address(3, 2),   detail::Address(4, 3),
    detail::Address(5, 4),    detail::Address(6, 5),   detail::Address(7, 6),   detail::Address(8, 7),
    detail::Address(9, 8),    detail::Address(10, 9),  detail::Address(11, 10), detail::Address(12, 11),
    detail::Data(13, 0),      detail::Data(14, 1),     detail::Data(15, 2),     detail::Fixed(16, "GND"),
    detail::Data(17, 3),      detail::Data(18, 4),     detail::Data(19, 5),     detail::Data(20, 6),
    detail::Data(21, 7),      detail::Fixed(22, "/CE"), detail::Address(23, 12), detail::Fixed(24, "/OE"),
    detail::Address(25, 13),  detail::Address(26, 14), detail::Address(27, 15), detail::Address(28, 16),
    detail::Address(29, 17),  detail::Address(30, 18), detail::Address(31, 19), detail::Fixed(32, "VCC"),
};

// The pin 1..32, or none for a number outside the package.
constexpr std::optional<Dip32Pin> Dip32PinAt(int pin)
{
    if (pin < 1 || pin > 32)
        return std::nullopt;
    return Dip32PinMap[static_cast<std::size_t>(pin - 1)];
}

namespace detail {
constexpr int PinCarrying(PinRole role, int slot)
{
    int found = 0;
    for (const Dip32Pin& p : Dip32PinMap)
        if (p.Role == role && p.Slot == slot)
            found = found == 0 ? p.Pin : -1; // -1: more than one pin
    return found;
}
} // namespace detail

// The package pin of a slot. Throws std::out_of_range for an invalid slot.
constexpr int PinOf(AddressPinSlot slot)
{
    if (!IsValid(slot))
        throw std::out_of_range("address pin slot out of range");
    return detail::PinCarrying(PinRole::AddressPin, slot.Index);
}

constexpr int PinOf(DataPinSlot slot)
{
    if (!IsValid(slot))
        throw std::out_of_range("data pin slot out of range");
    return detail::PinCarrying(PinRole::DataPin, slot.Index);
}

namespace detail {
constexpr bool NativeLinesArePermutation()
{
    std::array<int, AddressPinSlotCount> seen{};
    for (int line : AddressSlotNativeLines) {
        if (line < 0 || line >= AddressLineLimit || seen[static_cast<std::size_t>(line)]++ != 0)
            return false;
    }
    return true;
}

constexpr bool PinMapIsConsistent()
{
    for (std::size_t i = 0; i < Dip32PinMap.size(); ++i) {
        const Dip32Pin& p = Dip32PinMap[i];
        const bool left = p.Pin <= 16;
        if (p.Pin != static_cast<int>(i) + 1 || (p.Side == PinSide::Left) != left
            || p.Row != (left ? p.Pin - 1 : 32 - p.Pin))
            return false;
        if ((p.Role == PinRole::FixedPin) != !p.FixedText.empty())
            return false;
    }
    for (int s = 0; s < AddressPinSlotCount; ++s)
        if (PinCarrying(PinRole::AddressPin, s) <= 0)
            return false;
    for (int s = 0; s < DataPinSlotCount; ++s)
        if (PinCarrying(PinRole::DataPin, s) <= 0)
            return false;
    int pins = 0;
    for (const Dip32Pin& p : Dip32PinMap)
        pins += p.Role != PinRole::FixedPin;
    return pins == AddressPinSlotCount + DataPinSlotCount;
}
} // namespace detail

static_assert(detail::NativeLinesArePermutation(), "native lines of the address slots must be a permutation of 0..19");
static_assert(detail::PinMapIsConsistent(),
              "every slot sits at exactly one pin, and side and row follow from the pin number");

} // namespace romwire
