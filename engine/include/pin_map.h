// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The 32-pin package that the window's four EPROMs share, and the slots
// through which the window and the engine name its address and data pins,
// all derived from the 32-pin chips of ChipPinouts.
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

#include "chip_pinouts.h"

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace romwire {

namespace detail {
inline constexpr int WindowPackagePins = 32;

// The window's chips are the chips of its package; the largest of them
// carries every line that any of them carries.
constexpr const ChipPinout& LargestWindowChip()
{
    std::size_t largest = 0;
    for (std::size_t i = 0; i < ChipPinouts.size(); ++i)
        if (ChipPinouts[i].PinCount == WindowPackagePins)
            largest = i;
    return ChipPinouts[largest];
}

constexpr ChipPin LargestWindowChipPin(int pin) { return LargestWindowChip().Pins[static_cast<std::size_t>(pin - 1)]; }

// A slot is a pin of the package that carries a line of the function on at
// least one of the window's chips.
constexpr bool IsSlotPin(int pin, PinFunction function)
{
    for (const ChipPinout& chip : ChipPinouts)
        if (chip.PinCount == WindowPackagePins && chip.Pins[static_cast<std::size_t>(pin - 1)].Function == function)
            return true;
    return false;
}

constexpr int SlotCount(PinFunction function)
{
    int count = 0;
    for (int pin = 1; pin <= WindowPackagePins; ++pin)
        count += IsSlotPin(pin, function);
    return count;
}
} // namespace detail

// The window's boxes: an address slot for each native address line of the
// largest chip, a data slot for each data line. The lines themselves, of the
// CPU and of the engine's columns, are counted by AddressLineLimit and
// DataLineLimit.
inline constexpr int AddressPinSlotCount = detail::SlotCount(PinFunction::AddressLine);
inline constexpr int DataPinSlotCount = detail::SlotCount(PinFunction::DataLine);

// Index of an address-pin box, 0..19: one for every package pin that
// carries an address line on at least one of the four chips, in pin order.
struct AddressPinSlot {
    int Index;
    friend constexpr bool operator==(AddressPinSlot, AddressPinSlot) = default;
};

// Index of a data-pin box, 0..7, in pin order; data slot s is chip data
// line Ds.
struct DataPinSlot {
    int Index;
    friend constexpr bool operator==(DataPinSlot, DataPinSlot) = default;
};

constexpr bool IsValid(AddressPinSlot slot) { return slot.Index >= 0 && slot.Index < AddressPinSlotCount; }
constexpr bool IsValid(DataPinSlot slot) { return slot.Index >= 0 && slot.Index < DataPinSlotCount; }

namespace detail {
template <int Count>
constexpr std::array<int, Count> SlotPins(PinFunction function)
{
    std::array<int, Count> pins{};
    std::size_t slot = 0;
    for (int pin = 1; pin <= WindowPackagePins; ++pin)
        if (IsSlotPin(pin, function))
            pins[slot++] = pin;
    return pins;
}

inline constexpr std::array<int, AddressPinSlotCount> AddressSlotPinTable =
    SlotPins<AddressPinSlotCount>(PinFunction::AddressLine);
inline constexpr std::array<int, DataPinSlotCount> DataSlotPinTable = SlotPins<DataPinSlotCount>(PinFunction::DataLine);

constexpr std::array<int, AddressPinSlotCount> NativeLinesOfAddressSlots()
{
    std::array<int, AddressPinSlotCount> lines{};
    for (std::size_t s = 0; s < lines.size(); ++s)
        lines[s] = LargestWindowChipPin(AddressSlotPinTable[s]).Line;
    return lines;
}
} // namespace detail

// The native address line of each address slot's pin.
inline constexpr std::array<int, AddressPinSlotCount> AddressSlotNativeLines = detail::NativeLinesOfAddressSlots();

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
    return detail::LargestWindowChipPin(detail::DataSlotPinTable[static_cast<std::size_t>(slot.Index)]).Line;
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

// The package pin of a slot. Throws std::out_of_range for an invalid slot.
constexpr int PinOf(AddressPinSlot slot)
{
    if (!IsValid(slot))
        throw std::out_of_range("address pin slot out of range");
    return detail::AddressSlotPinTable[static_cast<std::size_t>(slot.Index)];
}

constexpr int PinOf(DataPinSlot slot)
{
    if (!IsValid(slot))
        throw std::out_of_range("data pin slot out of range");
    return detail::DataSlotPinTable[static_cast<std::size_t>(slot.Index)];
}

enum class PinSide { Left, Right };
enum class PinRole { AddressPin, DataPin, FixedPin };

struct Dip32Pin {
    int Pin;                    // 1..32
    PinSide Side;               // Left for 1..16, Right for 17..32
    int Row;                    // 0..15, counted from the notch end
    PinRole Role;
    int Slot;                   // address or data slot; -1 for a fixed pin
    std::string_view FixedText; // what a fixed pin shows: its first function; empty otherwise
};

namespace detail {
template <std::size_t Count>
constexpr int SlotOfPin(const std::array<int, Count>& slotPins, int pin)
{
    for (std::size_t s = 0; s < Count; ++s)
        if (slotPins[s] == pin)
            return static_cast<int>(s);
    return -1;
}

constexpr std::array<Dip32Pin, WindowPackagePins> PackagePins()
{
    constexpr int Half = WindowPackagePins / 2;
    std::array<Dip32Pin, WindowPackagePins> pins{};
    for (int pin = 1; pin <= WindowPackagePins; ++pin) {
        Dip32Pin& at = pins[static_cast<std::size_t>(pin - 1)];
        at = {pin, pin <= Half ? PinSide::Left : PinSide::Right, pin <= Half ? pin - 1 : WindowPackagePins - pin,
              PinRole::FixedPin, -1, {}};
        if (const int slot = SlotOfPin(AddressSlotPinTable, pin); slot >= 0) {
            at.Role = PinRole::AddressPin;
            at.Slot = slot;
        } else if (const int data = SlotOfPin(DataSlotPinTable, pin); data >= 0) {
            at.Role = PinRole::DataPin;
            at.Slot = data;
        } else {
            at.FixedText = PinFunctionName(LargestWindowChipPin(pin).Function);
        }
    }
    return pins;
}
} // namespace detail

// The package in pin order: Dip32PinMap[p - 1] is pin p.
inline constexpr std::array<Dip32Pin, detail::WindowPackagePins> Dip32PinMap = detail::PackagePins();

// The pin 1..32, or none for a number outside the package.
constexpr std::optional<Dip32Pin> Dip32PinAt(int pin)
{
    if (pin < 1 || pin > detail::WindowPackagePins)
        return std::nullopt;
    return Dip32PinMap[static_cast<std::size_t>(pin - 1)];
}

namespace detail {
// Every window chip has each of its lines on the pin where the largest has
// the same line, so that a slot means one native line on all of them; and
// data slot s is Ds, a data line of the engine's, as the session takes it.
constexpr bool WindowChipsShareTheSlots()
{
    for (const ChipPinout& chip : ChipPinouts) {
        if (chip.PinCount != WindowPackagePins)
            continue;
        for (int pin = 1; pin <= WindowPackagePins; ++pin) {
            const ChipPin own = chip.Pins[static_cast<std::size_t>(pin - 1)];
            const ChipPin largest = LargestWindowChipPin(pin);
            if (IsLine(own.Function) && (own.Function != largest.Function || own.Line != largest.Line))
                return false;
        }
    }
    for (int s = 0; s < DataPinSlotCount; ++s)
        if (NativeLine(DataPinSlot{s}) != s || s >= DataLineLimit)
            return false;
    return true;
}
} // namespace detail

static_assert(detail::WindowChipsShareTheSlots(),
              "each slot carries one native line on every 32-pin chip, and data slot s carries Ds");

} // namespace romwire
