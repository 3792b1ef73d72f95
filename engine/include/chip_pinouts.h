// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every common 8-bit EPROM from the 2716 to the 27C080, as the JEDEC
// pinouts of their datasheets give them, and the 16-bit EPROMs of 40 and
// 42 pins: the size, the package and what each pin carries. This table is
// the one description of a package: romwire-cli draws any chip in it and
// remaps for any 8-bit one, and the window's 32-pin package, its slots and its four chips (pin_map.h,
// chip_catalogue.h) are derived from its 32-pin rows.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace romwire {

// The lines that the engine remaps, a column of its tables each: the CPU's
// and the largest chip's address lines A0..A19 and data lines D0..D7.
inline constexpr int AddressLineLimit = 20;
inline constexpr int DataLineLimit = 8;

// "A" or "D" followed by the line number in decimal, no leading zeros.
std::string AddressLineText(int line);
std::string DataLineText(int line);

// What a package pin carries.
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
    Byte, // a 16-bit chip's BYTE input: low, the chip reads bytes, with Q15 as A-1
};

// A pin and its functions. A pin of two functions, one when read and one
// when programmed or in another mode ("/CE/PGM", "/OE/VPP"), has the second
// in Second. A second function has no line of its own, but for A-1: the
// address line below A0 that a 16-bit chip's D15 carries in byte mode.
struct ChipPin {
    PinFunction Function = PinFunction::NotConnected;
    int Line = -1; // the native address or data line; -1 for any other function
    PinFunction Second = PinFunction::NotConnected; // NotConnected: the pin has one function
    friend constexpr bool operator==(ChipPin, ChipPin) = default;
};

// The room of a row: the 42 pins, 21 address lines and 16 data lines of the
// widest EPROMs. A chip's address lines above AddressLineLimit (the 27C322's
// A20) are drawn and named but not remapped.
inline constexpr int PinoutPinCapacity = 42;
inline constexpr int PinoutAddressLineCapacity = 21;
inline constexpr int PinoutDataLineCapacity = 16;

struct ChipPinout {
    // The NMOS part number and the CMOS one of the same pinout ("2764",
    // "27C64"); a chip made only in CMOS has the one. Both empty for the
    // pinout of an image of no chip's size.
    std::array<std::string_view, 2> PartNumbers;
    std::string_view DisplayName; // "2764  8KB", as the window names its chips
    std::int32_t Size;            // bytes: 2^AddressLineCount words of DataLineCount bits
    int AddressLineCount;
    int DataLineCount;                           // 8, or 16 for a word-wide chip
    int PinCount;                                // 24, 28, 32, 40 or 42
    std::array<ChipPin, PinoutPinCapacity> Pins; // pin p at [p - 1]; the rest unused
    // The number of the lowest address line: its lines are LowestAddressLine
    // up. 0, but -1 for a chip read in byte mode, whose lowest line is A-1.
    int LowestAddressLine = 0;
};

namespace detail::pins {
using Package = std::array<ChipPin, PinoutPinCapacity>;

constexpr ChipPin A(int line) { return {PinFunction::AddressLine, line}; }
constexpr ChipPin D(int line) { return {PinFunction::DataLine, line}; }
inline constexpr ChipPin Vpp{PinFunction::Vpp};
inline constexpr ChipPin Pgm{PinFunction::Pgm};
inline constexpr ChipPin Ce{PinFunction::ChipEnable};
inline constexpr ChipPin Oe{PinFunction::OutputEnable};
inline constexpr ChipPin Vcc{PinFunction::Vcc};
inline constexpr ChipPin Gnd{PinFunction::Ground};
inline constexpr ChipPin Nc{PinFunction::NotConnected};
inline constexpr ChipPin CePgm{PinFunction::ChipEnable, -1, PinFunction::Pgm};
inline constexpr ChipPin OeVpp{PinFunction::OutputEnable, -1, PinFunction::Vpp};
inline constexpr ChipPin ByteVpp{PinFunction::Byte, -1, PinFunction::Vpp};
// Q15 of a word-wide chip, the address line A-1 below A0 in byte mode.
inline constexpr ChipPin D15A1{PinFunction::DataLine, 15, PinFunction::AddressLine};

// The 24-pin package: pins 18, 20 and 21 differ.
constexpr Package Dip24(ChipPin pin18, ChipPin pin20, ChipPin pin21)
{
    return {A(7), A(6), A(5), A(4), A(3), A(2),  A(1),  A(0), D(0),  D(1),  D(2), Gnd,
            D(3), D(4), D(5), D(6), D(7), pin18, A(10), pin20, pin21, A(9), A(8), Vcc};
}

// The 28-pin package: pins 1, 22, 26 and 27 differ.
constexpr Package Dip28(ChipPin pin1, ChipPin pin22, ChipPin pin26, ChipPin pin27)
{
    return {pin1, A(12), A(7), A(6), A(5),  A(4),  A(3),  A(2), A(1), A(0),  D(0),  D(1),  D(2),  Gnd,
            D(3), D(4),  D(5), D(6), D(7), Ce,    A(10), pin22, A(11), A(9), A(8), pin26, pin27, Vcc};
}

// The 32-pin package: pins 1, 24, 30 and 31 differ.
constexpr Package Dip32(ChipPin pin1, ChipPin pin24, ChipPin pin30, ChipPin pin31)
{
    return {pin1, A(16), A(15), A(12), A(7), A(6),  A(5),  A(4),  A(3),  A(2),  A(1),  A(0),  D(0),  D(1),  D(2), Gnd,
            D(3), D(4),  D(5),  D(6),  D(7), Ce,    A(10), pin24, A(11), A(9),  A(8),  A(13), A(14), pin30, pin31, Vcc};
}

constexpr std::array<ChipPinout, 10> Rows()
{
    return {{
        {{"2716", "27C16"}, "2716  2KB", 0x800, 11, 8, 24, Dip24(CePgm, Oe, Vpp)},
        {{"2732", "27C32"}, "2732  4KB", 0x1000, 12, 8, 24, Dip24(Ce, OeVpp, A(11))},
        {{"2764", "27C64"}, "2764  8KB", 0x2000, 13, 8, 28, Dip28(Vpp, Oe, Nc, Pgm)},
        {{"27128", "27C128"}, "27128  16KB", 0x4000, 14, 8, 28, Dip28(Vpp, Oe, A(13), Pgm)},
        {{"27256", "27C256"}, "27256  32KB", 0x8000, 15, 8, 28, Dip28(Vpp, Oe, A(13), A(14))},
        {{"27512", "27C512"}, "27512  64KB", 0x10000, 16, 8, 28, Dip28(A(15), OeVpp, A(13), A(14))},
        {{"27C010", ""}, "27C010  128KB", 0x20000, 17, 8, 32, Dip32(Vpp, Oe, Nc, Pgm)},
        {{"27C020", ""}, "27C020  256KB", 0x40000, 18, 8, 32, Dip32(Vpp, Oe, A(17), Pgm)},
        {{"27C040", ""}, "27C040  512KB", 0x80000, 19, 8, 32, Dip32(Vpp, Oe, A(17), A(18))},
        {{"27C080", ""}, "27C080  1024KB", 0x100000, 20, 8, 32, Dip32(A(19), OeVpp, A(17), A(18))},
    }};
}

// The JEDEC 40-pin word-wide package: pins 2, 38 and 39 differ.
constexpr Package Dip40(ChipPin pin2, ChipPin pin38, ChipPin pin39)
{
    return {Vpp,   pin2,  D(15), D(14), D(13), D(12), D(11), D(10), D(9),  D(8),  Gnd,   D(7),  D(6), D(5),
            D(4),  D(3),  D(2),  D(1),  D(0),  Oe,    A(0),  A(1),  A(2),  A(3),  A(4),  A(5),  A(6), A(7),
            A(8),  Gnd,   A(9),  A(10), A(11), A(12), A(13), A(14), A(15), pin38, pin39, Vcc};
}

// The 42-pin package: pins 1, 13, 30, 32 and 42 differ.
constexpr Package Dip42(ChipPin pin1, ChipPin pin13, ChipPin pin30, ChipPin pin32, ChipPin pin42)
{
    return {pin1,  A(17), A(7),  A(6),  A(5),  A(4),  A(3),  A(2),  A(1),  A(0),  Ce,   Gnd,   pin13, D(0),
            D(8),  D(1),  D(9),  D(2),  D(10), D(3),  D(11), Vcc,   D(4),  D(12), D(5), D(13), D(6),  D(14),
            D(7),  pin30, Gnd,   pin32, A(16), A(15), A(14), A(13), A(12), A(11), A(10), A(9), A(8),  pin42};
}

// The 40-pin package of the 27C400, which is not the JEDEC one: pins 2 to
// 41 of the 42-pin package, A18 and pin 42 left out.
constexpr Package Dip40Of42(const Package& dip42)
{
    Package pins{};
    for (std::size_t p = 0; p < 40; ++p)
        pins[p] = dip42[p + 1];
    return pins;
}

// The 16-bit chips in ascending size.
constexpr std::array<ChipPinout, 7> WordRows()
{
    return {{
        // AMD Am27C1024 datasheet: 64K x 16, JEDEC 40-pin.
        {{"27C1024", ""}, "27C1024  128KB", 0x20000, 16, 16, 40, Dip40(Ce, Nc, Pgm)},
        // AMD Am27C2048 datasheet: 128K x 16, JEDEC 40-pin.
        {{"27C2048", ""}, "27C2048  256KB", 0x40000, 17, 16, 40, Dip40(Ce, A(16), Pgm)},
        // ST M27C400 datasheet: 256K x 16 or 512K x 8, 40-pin.
        {{"27C400", ""}, "27C400  512KB", 0x80000, 18, 16, 40, Dip40Of42(Dip42(Nc, Oe, D15A1, ByteVpp, Nc))},
        // AMD Am27C4096 datasheet: 256K x 16, JEDEC 40-pin.
        {{"27C4096", ""}, "27C4096  512KB", 0x80000, 18, 16, 40, Dip40(CePgm, A(16), A(17))},
        // ST M27C800 datasheet (its pinout as the 3 V M27V800 gives it): 512K x 16 or 1M x 8.
        {{"27C800", ""}, "27C800  1024KB", 0x100000, 19, 16, 42, Dip42(A(18), Oe, D15A1, ByteVpp, Nc)},
        // ST M27C160 datasheet: 1M x 16 or 2M x 8.
        {{"27C160", ""}, "27C160  2048KB", 0x200000, 20, 16, 42, Dip42(A(18), Oe, D15A1, ByteVpp, A(19))},
        // ST M27C322 datasheet: 2M x 16, no byte mode.
        {{"27C322", ""}, "27C322  4096KB", 0x400000, 21, 16, 42, Dip42(A(18), OeVpp, D(15), A(20), A(19))},
    }};
}
} // namespace detail::pins

// The 8-bit chips in ascending size; no two have the same size, so an
// image's size finds its chip.
inline constexpr std::array<ChipPinout, 10> ChipPinouts = detail::pins::Rows();

// The 16-bit chips in ascending size. Most have the size of an 8-bit chip
// (the 27C4096 the 27C040's), so no size finds one: only a part number does.
inline constexpr std::array<ChipPinout, 7> WordChipPinouts = detail::pins::WordRows();

// A chip with a BYTE pin as it is read in byte mode (BYTE low): an 8-bit chip
// of the same size whose address lines are A-1 and up, A-1 on the pin of
// D15/A-1; D8..D14 are then left floating, as NC.
constexpr ChipPinout ByteModePinout(const ChipPinout& chip)
{
    ChipPinout bytes = chip;
    bytes.AddressLineCount = chip.AddressLineCount + 1;
    bytes.DataLineCount = 8;
    bytes.LowestAddressLine = -1;
    for (ChipPin& pin : bytes.Pins) {
        if (pin.Function == PinFunction::DataLine && pin.Second == PinFunction::AddressLine)
            pin = {PinFunction::AddressLine, -1};
        else if (pin.Function == PinFunction::DataLine && pin.Line >= 8)
            pin = {PinFunction::NotConnected};
    }
    return bytes;
}

namespace detail {
template <std::size_t Count>
constexpr std::size_t ByteModeCount(const std::array<ChipPinout, Count>& chips)
{
    std::size_t count = 0;
    for (const ChipPinout& chip : chips)
        for (const ChipPin& pin : chip.Pins)
            count += pin.Function == PinFunction::Byte;
    return count;
}
} // namespace detail

// The 16-bit chips with a BYTE pin as read in byte mode, in the order of
// WordChipPinouts.
inline constexpr std::array<ChipPinout, detail::ByteModeCount(WordChipPinouts)> ByteModePinouts = [] {
    std::array<ChipPinout, detail::ByteModeCount(WordChipPinouts)> views{};
    std::size_t n = 0;
    for (const ChipPinout& chip : WordChipPinouts)
        for (const ChipPin& pin : chip.Pins)
            if (pin.Function == PinFunction::Byte)
                views[n++] = ByteModePinout(chip);
    return views;
}();

// `chip` as read in byte mode, one of ByteModePinouts; none for a chip
// without a BYTE pin.
constexpr const ChipPinout* FindByteModePinout(const ChipPinout& chip)
{
    for (const ChipPinout& view : ByteModePinouts)
        if (view.PartNumbers == chip.PartNumbers)
            return &view;
    return nullptr;
}

// An image of no chip's size is remapped on the largest chip's package with
// all of its address lines, as the largest chip has them.
inline constexpr ChipPinout AnySizePinout = {
    {"", ""}, "", 0, ChipPinouts.back().AddressLineCount, ChipPinouts.back().DataLineCount,
    ChipPinouts.back().PinCount, ChipPinouts.back().Pins};

// The most pins of any chip's package: a pin number above it is on no chip.
inline constexpr int MaxPackagePins = [] {
    int most = 0;
    for (const ChipPinout& chip : ChipPinouts)
        most = chip.PinCount > most ? chip.PinCount : most;
    for (const ChipPinout& chip : WordChipPinouts)
        most = chip.PinCount > most ? chip.PinCount : most;
    return most;
}();

// The 8-bit chip whose size is `size` exactly, or none.
constexpr const ChipPinout* FindPinoutBySize(std::int64_t size)
{
    for (const ChipPinout& chip : ChipPinouts)
        if (chip.Size == size)
            return &chip;
    return nullptr;
}

// The chip, 8- or 16-bit, with the part number `text`, either of its two,
// ignoring the case of letters ("27c256" too), or none.
constexpr const ChipPinout* FindPinoutByPartNumber(std::string_view text)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const auto named = [&](const ChipPinout& chip) {
        for (std::string_view part : chip.PartNumbers) {
            bool same = !part.empty() && part.size() == text.size();
            for (std::size_t i = 0; same && i < part.size(); ++i)
                same = lower(part[i]) == lower(text[i]);
            if (same)
                return true;
        }
        return false;
    };
    for (const ChipPinout& chip : ChipPinouts)
        if (named(chip))
            return &chip;
    for (const ChipPinout& chip : WordChipPinouts)
        if (named(chip))
            return &chip;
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
// data line) as its first function, or 0 when none does.
constexpr int PinOfLine(const ChipPinout& chip, PinFunction function, int line)
{
    for (int p = 1; p <= chip.PinCount; ++p) {
        const ChipPin pin = chip.Pins[static_cast<std::size_t>(p - 1)];
        if (pin.Function == function && pin.Line == line)
            return p;
    }
    return 0;
}

// Whether the chip has a BYTE pin, and so can be read as an 8-bit chip.
constexpr bool HasBytePin(const ChipPinout& chip)
{
    for (int p = 1; p <= chip.PinCount; ++p)
        if (chip.Pins[static_cast<std::size_t>(p - 1)].Function == PinFunction::Byte)
            return true;
    return false;
}

namespace detail {
inline constexpr std::array<std::pair<PinFunction, std::string_view>, 8> FunctionNames = {{
    {PinFunction::Vpp, "VPP"}, {PinFunction::Pgm, "/PGM"}, {PinFunction::ChipEnable, "/CE"},
    {PinFunction::OutputEnable, "/OE"}, {PinFunction::Vcc, "VCC"}, {PinFunction::Ground, "GND"},
    {PinFunction::NotConnected, "NC"}, {PinFunction::Byte, "BYTE"},
}};
} // namespace detail

// The name of a function that has no line, as datasheets print it: "VPP",
// "/PGM", "/CE", "/OE", "VCC", "GND", "NC" or "BYTE"; empty for an address
// or data line, whose name is its line's.
constexpr std::string_view PinFunctionName(PinFunction function)
{
    for (const auto& [named, name] : detail::FunctionNames)
        if (named == function)
            return name;
    return {};
}

// "A7", "D3", "VPP", "/PGM", "/CE", "/OE", "VCC", "GND", "NC" or "BYTE"; for
// a pin of two functions both, the second after a slash: "/CE/PGM",
// "/OE/VPP", "BYTE/VPP", "D15/A-1".
std::string PinFunctionText(ChipPin pin);

namespace detail {
constexpr bool IsLine(PinFunction function)
{
    return function == PinFunction::AddressLine || function == PinFunction::DataLine;
}

// Each line lowest..lowest+count-1 of the function on exactly one pin, by
// first functions; a second function no line but A-1.
constexpr bool LinesAreOnePinEach(const ChipPinout& chip, PinFunction function, int count, int lowest = 0)
{
    std::array<int, PinoutAddressLineCapacity + PinoutDataLineCapacity> pins{};
    for (int p = 1; p <= chip.PinCount; ++p) {
        const ChipPin pin = chip.Pins[static_cast<std::size_t>(p - 1)];
        if (pin.Second == PinFunction::DataLine || (!IsLine(pin.Function) && pin.Line != -1))
            return false;
        if (pin.Function != function)
            continue;
        if (pin.Line < lowest || pin.Line >= lowest + count)
            return false;
        ++pins[static_cast<std::size_t>(pin.Line - lowest)];
    }
    for (int n = 0; n < count; ++n)
        if (pins[static_cast<std::size_t>(n)] != 1)
            return false;
    return true;
}

constexpr bool PinoutIsConsistent(const ChipPinout& chip)
{
    const int p = chip.PinCount;
    if ((p != 24 && p != 28 && p != 32 && p != 40 && p != 42) || chip.AddressLineCount < 0
        || chip.AddressLineCount > (chip.LowestAddressLine == 0 && chip.DataLineCount == 8 ? AddressLineLimit
                                                                                           : PinoutAddressLineCapacity)
        || (chip.DataLineCount != 8 && chip.DataLineCount != PinoutDataLineCapacity))
        return false;
    for (int unused = p; unused < PinoutPinCapacity; ++unused)
        if (chip.Pins[static_cast<std::size_t>(unused)] != ChipPin{})
            return false;
    return LinesAreOnePinEach(chip, PinFunction::AddressLine, chip.AddressLineCount, chip.LowestAddressLine)
        && LinesAreOnePinEach(chip, PinFunction::DataLine, chip.DataLineCount);
}

template <std::size_t Count>
constexpr bool PinoutsAreConsistent(const std::array<ChipPinout, Count>& chips, int dataLines, bool strictAscent)
{
    std::int32_t previous = 0;
    for (const ChipPinout& chip : chips) {
        const std::int64_t words = std::int64_t{1} << chip.AddressLineCount;
        if (!PinoutIsConsistent(chip) || chip.DataLineCount != dataLines || chip.Size != words * dataLines / 8
            || chip.Size < previous || (strictAscent && chip.Size == previous) || chip.PartNumbers[0].empty())
            return false;
        previous = chip.Size;
    }
    return true;
}
} // namespace detail

static_assert(detail::PinoutsAreConsistent(ChipPinouts, 8, true) && detail::PinoutIsConsistent(AnySizePinout)
                  && detail::PinoutsAreConsistent(WordChipPinouts, PinoutDataLineCapacity, false)
                  && detail::PinoutsAreConsistent(ByteModePinouts, 8, true),
              "every chip's address lines A0..A(n-1) and data lines D0..D(m-1) sit on exactly one pin each, its "
              "size is 2^n words of m bits, and the chips ascend in size, the 8-bit ones strictly");

} // namespace romwire
