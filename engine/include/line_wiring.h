// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A board's wiring in the engine's own terms: for each native address line
// Aj and each native data line Dj of a chip, the CPU line that reaches its
// pin, which is the column that the working table's column j takes, and
// whether the line arrives inverted.
// Detection finds one, a remap applies one, and the window's session holds
// one for its tables. Wiring (wiring.h) is the same thing pin by pin, as
// wiring files state it; pin_wiring.h converts between the two.

#include "chip_pinouts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace romwire {

namespace line_wiring_detail {

// Every data line its own: the entries above DataLineCount keep it, so that
// two wirings of the same lines compare equal.
constexpr std::array<int, PinoutDataLineCapacity> OwnDataLines()
{
    std::array<int, PinoutDataLineCapacity> lines{};
    for (std::size_t j = 0; j < lines.size(); ++j)
        lines[j] = static_cast<int>(j);
    return lines;
}

} // namespace line_wiring_detail

// A chip's wiring has its n address lines, AddressLineCount = n. The
// session's tables have a column for every address line the engine remaps,
// so the session's choices are a LineWiring with AddressLineCount =
// AddressLineLimit, whose columns above a chip's lines hold no bit of an
// image of the chip's size; ChoicesOf turns a chip's wiring into that form.
//
// AddressSource is sized by the lines that the engine remaps, so that the
// type cannot hold an address line that the engine cannot remap.
// DataSource holds up to PinoutDataLineCapacity (16) data lines, as chips
// of 16 data lines are stated, but the engine remaps 8-bit data only: every
// use of a LineWiring requires DataLineCount = DataLineLimit (8), and
// RemapPlan and the conversions of pin_wiring.h throw std::out_of_range for
// any other count.
struct LineWiring {
    // Native address lines 0..AddressLineCount-1 are wired; the lines above
    // are lines the chip does not have.
    int AddressLineCount = 0;
    // Native data lines 0..DataLineCount-1 are wired; the entries of
    // DataSource above them are unused and hold their own index.
    int DataLineCount = DataLineLimit;
    // Native address line j takes CPU address line AddressSource[j].
    std::array<int, AddressLineLimit> AddressSource{};
    // Native data line j takes CPU data line DataSource[j].
    std::array<int, PinoutDataLineCapacity> DataSource = line_wiring_detail::OwnDataLines();
    // Bit j set: native address line j takes its CPU line inverted, so the
    // chip sees the CPU's address with that bit flipped. Only bits below
    // AddressLineCount may be set.
    std::uint32_t InvertedAddressLines = 0;
    // Bit j set: native data line j reaches its CPU line inverted. Only bits
    // below DataLineCount may be set.
    std::uint32_t InvertedDataLines = 0;

    friend constexpr bool operator==(const LineWiring&, const LineWiring&) = default;
};

// The chip's own wiring: every native line takes the CPU line of its number,
// the address lines above the count too. NativeWiring(AddressLineLimit) is
// what the session's tables hold right after a load. Throws
// std::out_of_range for a count outside 0..20.
constexpr LineWiring NativeWiring(int addressLineCount)
{
    if (addressLineCount < 0 || addressLineCount > AddressLineLimit)
        throw std::out_of_range("address line count out of range");
    LineWiring wiring;
    wiring.AddressLineCount = addressLineCount;
    for (std::size_t j = 0; j < wiring.AddressSource.size(); ++j)
        wiring.AddressSource[j] = static_cast<int>(j);
    return wiring;
}

} // namespace romwire
