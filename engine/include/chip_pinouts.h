#pragma once

// Every common 8-bit EPROM from the 2716 to the 27C080, as the JEDEC
// pinouts of their datasheets give them: the size, the package and what
// each pin carries. romwire-cli remaps for any of them; the window knows the
// four 32-pin chips of its catalogue, which agree with their entries here.

#include "chip_catalogue.h"
#include "pin_map.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace romwire {

// What a package pin carries. The two double functions are pins that the
// chip uses for one thing when read and another when programmed.
enum class PinFunction {
    AddressLine,
    DataLine,
    Vpp,
    Pgm,
    ChipEnable,
    OutputEnable,
    Vcc,
    Ground,
    NotConnected,
    ChipEnablePgm,   // "/CE/PGM"
    OutputEnableVpp, // "/OE/VPP"
};

struct ChipPin {
    PinFunction Function = PinFunction::NotConnected;
    int Line = -1; // the native address or data line; -1 for any other function
    friend constexpr bool operator==(ChipPin, ChipPin) = default;
};

inline constexpr int MaxPackagePins = 32;

struct ChipPinout {
    // The NMOS part number and the CMOS one of the same pinout ("2764",
    // "27C64"); a chip made only in CMOS has the one. Both empty for the
    // pinout of an image of no chip's size.
    std::array<std::string_view, 2> PartNumbers;
    std::string_view DisplayName; // "2764  8KB", as the window names its chips
    std::int32_t Size;            // bytes: 2^AddressLineCount
    int AddressLineCount;
    int PinCount;                             // 24, 28 or 32
    std::array<ChipPin, MaxPackagePins> Pins; // pin p at [p - 1]; the rest unused
};

namespace detail::pins {
constexpr ChipPin A(int line) { return {PinFunction::AddressLine, line}; }
constexpr ChipPin D(int line) { return {PinFunction::DataLine, line}; }
inline constexpr ChipPin Vpp{PinFunction::Vpp};
inline constexpr ChipPin Pgm{PinFunction::Pgm};
inline constexpr ChipPin Ce{PinFunction::ChipEnable};
inline constexpr ChipPin Oe{PinFunction::OutputEnable};
inline constexpr ChipPin Vcc{PinFunction::Vcc};
inline constexpr ChipPin Gnd{PinFunction::Ground};
inline constexpr ChipPin Nc{PinFunction::NotConnected};
inline constexpr ChipPin CePgm{PinFunction::ChipEnablePgm};
inline constexpr ChipPin OeVpp{PinFunction::OutputEnableVpp};

// The 24-pin package: pins 18, 20 and 21 differ.
constexpr std::array<ChipPin, MaxPackagePins> Dip24(ChipPin pin18, ChipPin pin20, ChipPin pin21)
{
    return {A(7), A(6), A(5), A(4), A(3), A(2),  A(1),  A(0), D(0),  D(1),  D(2), Gnd,
            D(3), D(4), D(5), D(6), D(7), pin18, A(10), pin20, pin21, A(9), A(8), Vcc};
}

// The 28-pin package: pins 1, 22, 26 and 27 differ.
constexpr std::array<ChipPin, MaxPackagePins> Dip28(ChipPin pin1, ChipPin pin22, ChipPin pin26, ChipPin pin27)
{
    return {pin1, A(12), A(7), A(6), A(5),  A(4),  A(3),  A(2), A(1), A(0),  D(0),  D(1),  D(2),  Gnd,
            D(3), D(4),  D(5), D(6), D(7), Ce,    A(10), pin22, A(11), A(9), A(8), pin26, pin27, Vcc};
}

// The 32-pin package: pins 1, 24, 30 and 31 differ.
constexpr std::array<ChipPin, MaxPackagePins> Dip32(ChipPin pin1, ChipPin pin24, ChipPin pin30, ChipPin pin31)
{
    return {pin1, A(16), A(15), A(12), A(7), A(6),  A(5),  A(4),  A(3),  A(2),  A(1),  A(0),  D(0),  D(1),  D(2), Gnd,
            D(3), D(4),  D(5),  D(6),  D(7), Ce,    A(10), pin24, A(11), A(9),  A(8),  A(13), A(14), pin30, pin31, Vcc};
}
} // namespace detail::pins

// The chips in ascending size; no two have the same size.
inline constexpr std::array<ChipPinout, 10> ChipPinouts = {{
    {{"2716", "27C16"}, "2716  2KB", 0x800, 11, 24, detail::pins::Dip24(detail::pins::CePgm, detail::pins::Oe, detail::pins::Vpp)},
    {{"2732", "27C32"}, "2732  4KB", 0x1000, 12, 24, detail::pins::Dip24(detail::pins::Ce, detail::pins::OeVpp, detail::pins::A(11))},
    {{"2764", "27C64"}, "2764  8KB", 0x2000, 13, 28,
     detail::pins::Dip28(detail::pins::Vpp, detail::pins::Oe, detail::pins::Nc, detail::pins::Pgm)},
    {{"27128", "27C128"}, "27128  16KB", 0x4000, 14, 28,
     detail::pins::Dip28(detail::pins::Vpp, detail::pins::Oe, detail::pins::A(13), detail::pins::Pgm)},
    {{"27256", "27C256"}, "27256  32KB", 0x8000, 15, 28,
     detail::pins::Dip28(detail::pins::Vpp, detail::pins::Oe, detail::pins::A(13), detail::pins::A(14))},
    {{"27512", "27C512"}, "27512  64KB", 0x10000, 16, 28,
     detail::pins::Dip28(detail::pins::A(15), detail::pins::OeVpp, detail::pins::A(13), detail::pins::A(14))},
    {{"27C010", ""}, "27C010  128KB", 0x20000, 17, 32,
     detail::pins::Dip32(detail::pins::Vpp, detail::pins::Oe, detail::pins::Nc, detail::pins::Pgm)},
    {{"27C020", ""}, "27C020  256KB", 0x40000, 18, 32,
     detail::pins::Dip32(detail::pins::Vpp, detail::pins::Oe, detail::pins::A(17), detail::pins::Pgm)},
    {{"27C040", ""}, "27C040  512KB", 0x80000, 19, 32,
     detail::pins::Dip32(detail::pins::Vpp, detail::pins::Oe, detail::pins::A(17), detail::pins::A(18))},
    {{"27C080", ""}, "27C080  1024KB", 0x100000, 20, 32,
     detail::pins::Dip32(detail::pins::A(19), detail::pins::OeVpp, detail::pins::A(17), detail::pins::A(18))},
}};

// An image of no chip's size is remapped on the 32-pin package with all
// twenty address lines, as the largest chip has them.
inline constexpr ChipPinout AnySizePinout = {{"", ""}, "", 0, 20, 32, ChipPinouts.back().Pins};

// The chip whose size is `size` exactly, or none.
constexpr const ChipPinout* FindPinoutBySize(std::int64_t size)
{
    for (const ChipPinout& chip : ChipPinouts)
        if (chip.Size == size)
            return &chip;
    return nullptr;
}

// The chip with the part number `text`, either of its two, ignoring the case
// of letters ("27c256" too), or none.
constexpr const ChipPinout* FindPinoutByPartNumber(std::string_view text)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (const ChipPinout& chip : ChipPinouts)
        for (std::string_view part : chip.PartNumbers) {
            bool same = !part.empty() && part.size() == text.size();
            for (std::size_t i = 0; same && i < part.size(); ++i)
                same = lower(part[i]) == lower(text[i]);
            if (same)
                return &chip;
        }
    return nullptr;
}

// How messages name the chip: its first part number; empty for AnySizePinout.
constexpr std::string_view PinoutName(const ChipPinout& chip) { return chip.PartNumbers[0]; }

// The pin 1..PinCount, or none outside the package.
constexpr std::optional<ChipPin> PinAt(const ChipPinout& chip, int pin)
{
    if (pin < 1 || pin > chip.PinCount)
        return std::nullopt;
    return chip.Pins[static_cast<std::size_t>(pin - 1)];
}

// The pin that carries native line `line` of the function (an address or
// data line), or 0 when none does.
constexpr int PinOfLine(const ChipPinout& chip, PinFunction function, int line)
{
    for (int p = 1; p <= chip.PinCount; ++p)
        if (chip.Pins[static_cast<std::size_t>(p - 1)] == ChipPin{function, line})
            return p;
    return 0;
}

// "A7", "D3", "VPP", "/PGM", "/CE", "/OE", "VCC", "GND", "NC", "/CE/PGM" or
// "/OE/VPP".
std::string PinFunctionText(ChipPin pin);

// The window's chip for its catalogue entry, a 32-pin one.
constexpr const ChipPinout& PinoutOf(const ChipProfile& profile) { return *FindPinoutBySize(profile.Capacity); }

namespace detail {
constexpr bool PinoutIsConsistent(const ChipPinout& chip)
{
    if ((chip.PinCount != 24 && chip.PinCount != 28 && chip.PinCount != 32) || chip.AddressLineCount < 0
        || chip.AddressLineCount > AddressLineLimit)
        return false;
    std::array<int, AddressLineLimit> address{};
    std::array<int, DataLineLimit> data{};
    for (int p = 1; p <= MaxPackagePins; ++p) {
        const ChipPin pin = chip.Pins[static_cast<std::size_t>(p - 1)];
        if (p > chip.PinCount) {
            if (pin != ChipPin{})
                return false;
        } else if (pin.Function == PinFunction::AddressLine) {
            if (pin.Line < 0 || pin.Line >= chip.AddressLineCount || address[std::size_t(pin.Line)]++ != 0)
                return false;
        } else if (pin.Function == PinFunction::DataLine) {
            if (pin.Line < 0 || pin.Line >= DataLineLimit || data[std::size_t(pin.Line)]++ != 0)
                return false;
        } else if (pin.Line != -1) {
            return false;
        }
    }
    for (int n = 0; n < chip.AddressLineCount; ++n)
        if (address[std::size_t(n)] != 1)
            return false;
    for (int count : data)
        if (count != 1)
            return false;
    return true;
}

constexpr bool PinoutsAreConsistent()
{
    std::int32_t previous = 0;
    for (const ChipPinout& chip : ChipPinouts) {
        if (!PinoutIsConsistent(chip) || chip.Size != (std::int32_t{1} << chip.AddressLineCount)
            || chip.Size <= previous || chip.PartNumbers[0].empty())
            return false;
        previous = chip.Size;
    }
    return PinoutIsConsistent(AnySizePinout);
}

// The window's catalogue and the 32-pin entries here say the same: the same
// name and lines, each address slot's pin carrying its native line or, on a
// chip that keeps it fixed, no line, and each data slot its own line.
constexpr bool ProfileAgrees(const ChipProfile& profile, const ChipPinout& chip)
{
    if (chip.PinCount != 32 || chip.DisplayName != profile.DisplayName
        || chip.AddressLineCount != profile.AddressLineCount)
        return false;
    for (int s = 0; s < AddressPinSlotCount; ++s) {
        const ChipPin pin = chip.Pins[static_cast<std::size_t>(PinOf(AddressPinSlot{s}) - 1)];
        const bool fixed = FixedSlotText(profile, AddressPinSlot{s}).has_value();
        if (fixed == (pin == ChipPin{PinFunction::AddressLine, NativeLine(AddressPinSlot{s})}))
            return false;
    }
    for (int s = 0; s < DataPinSlotCount; ++s)
        if (chip.Pins[static_cast<std::size_t>(PinOf(DataPinSlot{s}) - 1)]
            != ChipPin{PinFunction::DataLine, NativeLine(DataPinSlot{s})})
            return false;
    return true;
}

// Matched by size through references: a pointer compared with null is no
// constant expression in a sanitized build.
constexpr bool CatalogueAgrees()
{
    for (const ChipProfile& profile : ChipCatalogue) {
        int matches = 0;
        for (const ChipPinout& chip : ChipPinouts)
            if (chip.Size == profile.Capacity)
                matches += ProfileAgrees(profile, chip) ? 1 : 2;
        if (matches != 1)
            return false;
    }
    return true;
}
} // namespace detail

static_assert(detail::PinoutsAreConsistent(),
              "every chip's address lines A0..A(n-1) and data lines D0..D7 sit on exactly one pin each, its size is "
              "2^n bytes, and the chips ascend in size");
static_assert(detail::CatalogueAgrees(), "the window's catalogue agrees with the 32-pin chips here");

} // namespace romwire
