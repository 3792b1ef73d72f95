// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the wiring search measures in an image: numbers that a wiring carries
// over unchanged from a CPU line to the native line whose pin it reaches.

#include "pin_map.h"
#include "splitmix64.h"

#include <array>
#include <bit>
#include <cstdint>
#include <span>

namespace romwire::search {

using Bytes = std::span<const std::uint8_t>;

// The orbit of an ordered byte pair under permutations of the bits:
// popcount(a), popcount(b) and popcount(a xor b) tell how many bit positions
// hold 00, 01, 10 and 11, which is all such a permutation keeps.
inline constexpr int PairOrbitCount = 9 * 9 * 9;

// The orbit of every byte pair, indexed by a << 8 | b: one lookup in a table
// that stays in the second-level cache beats counting bits three times.
struct PairOrbitTable {
    std::array<std::uint16_t, 65536> Of{};
    constexpr PairOrbitTable()
    {
        for (unsigned a = 0; a < 256; ++a)
            for (unsigned b = 0; b < 256; ++b)
                Of[a << 8 | b] = static_cast<std::uint16_t>(81 * std::popcount(a) + 9 * std::popcount(b)
                                                            + std::popcount(a ^ b));
    }
};
inline constexpr PairOrbitTable PairOrbits;

constexpr unsigned PairOrbit(unsigned a, unsigned b) { return PairOrbits.Of[a << 8 | b]; }

// Byte j is 0xFF where bit j of the index is set: compared with a byte spread
// over all eight bytes, it marks which data bit columns disagree.
struct ColumnSpread {
    std::array<std::uint64_t, 256> Of{};
    constexpr ColumnSpread()
    {
        for (unsigned v = 0; v < 256; ++v)
            for (int j = 0; j < 8; ++j)
                if ((v >> j) & 1u)
                    Of[v] |= std::uint64_t{0xFF} << (8 * j);
    }
};
inline constexpr ColumnSpread Spread;

constexpr std::uint64_t SpreadBits(unsigned v) { return Spread.Of[v]; }
inline constexpr std::uint64_t EveryByte = 0x0101010101010101u;

// What a wiring carries over from the CPU image to the chip image, in the
// terms of one image: indexed by address line (a CPU line, or a native line
// for the chip image) and data bit.
struct ImageStats {
    Bytes Image;
    int Lines = 0;
    std::array<std::uint64_t, AddressLineLimit> Edges{}; // hash of the pair-orbit histogram along the line, where measured
    std::array<std::array<std::uint32_t, DataLineLimit>, AddressLineLimit> High{};  // upper-half bytes with the bit set
    std::array<std::array<std::uint32_t, DataLineLimit>, AddressLineLimit> Flips{}; // edges whose bytes differ in it
    std::array<std::uint64_t, DataLineLimit> BitProfile{}; // hash of the bit's count by popcount of the byte
    std::array<std::uint32_t, DataLineLimit> Ones{}; // bytes with the bit set
    std::array<std::array<std::uint32_t, DataLineLimit>, DataLineLimit> Together{};
    std::array<std::uint32_t, 9> Popcounts{};
    std::array<bool, AddressLineLimit> Free{}; // the image does not depend on the line
};

// Everything but Edges: the counts along the lines from the bit planes, the
// rest from how many bytes hold each value.
ImageStats MeasureBytes(Bytes image, int lines);

// Edges of `line`: its edges as a multiset of pair orbits, as a sum of their
// hashes, which equal multisets always give alike.
void MeasureEdges(ImageStats& stats, int line);

} // namespace romwire::search
