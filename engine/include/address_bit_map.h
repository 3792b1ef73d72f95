// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A map from addresses to sets of bits, each bit set where the address has
// a given line, as the remap and the wiring search both need it for every
// byte of an image.

#include "pin_map.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace romwire {

// An address is looked up as its two 10-bit halves: two tables of 1024
// entries stay in the first-level cache, where one of 2^20 would not, and
// one lookup beats testing the address bit by bit.
class AddressBitMap {
public:
    static constexpr int HalfBits = 10;
    static constexpr std::size_t HalfValues = std::size_t{1} << HalfBits;

    // Sets `bits` in the value of every address whose bit `line` (0..19) is
    // set.
    constexpr void Add(int line, std::uint32_t bits)
    {
        auto& half = line < HalfBits ? low_ : high_;
        for (std::size_t v = 0; v < HalfValues; ++v)
            if ((v >> (line % HalfBits)) & 1u)
                half[v] |= bits;
    }

    // Flips `bits` in the value of every address. They are flipped in the
    // half that line `line` (0..19) is looked up in: bits that only Add(line,
    // ...) sets stay apart from the other half's, so High | Low stays the
    // whole value.
    constexpr void Flip(int line, std::uint32_t bits)
    {
        for (std::uint32_t& value : line < HalfBits ? low_ : high_)
            value ^= bits;
    }

    // The value of `address`; only its bits 0..19 count, so addresses 2^20
    // apart have one value.
    std::uint32_t operator()(std::size_t address) const { return High(address) | Low(address); }

    // The part of the value that bits 10..19 of `address` give.
    std::uint32_t High(std::size_t address) const { return high_[(address >> HalfBits) & (HalfValues - 1)]; }
    // The part that bits 0..9 give.
    std::uint32_t Low(std::size_t address) const { return low_[address & (HalfValues - 1)]; }

private:
    std::array<std::uint32_t, HalfValues> low_{};
    std::array<std::uint32_t, HalfValues> high_{};
};
static_assert(2 * AddressBitMap::HalfBits == AddressLineLimit);

} // namespace romwire
