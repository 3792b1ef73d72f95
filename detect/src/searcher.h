// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The backtracking part of the wiring search: pairings of CPU lines with
// native lines that the colours allow, each checked on every byte.

#include "line_wiring.h"
#include "byte_statistics.h"
#include "colour_refinement.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace romwire::search {

// Salts that set a pinned line's colour apart from every colour the
// measurements give: an address line pinned at depth k of the search takes
// Mix(colour, PinnedAddressSalt + k), a pinned data line Mix(colour,
// PinnedDataSalt).
inline constexpr std::uint64_t PinnedAddressSalt = 0xF1CED;
inline constexpr std::uint64_t PinnedDataSalt = 0xDA7A;

// CPU address line -> the native address line whose pin it reaches.
using NativeLineOf = std::array<int, AddressLineLimit>;

// A CPU line pinned to a native line during the search.
struct Pinned {
    int CpuLine;
    int NativeLine;
};

// The search over the statistics of a CPU image and a chip image of one
// size, within a work limit in bytes compared; every wiring it gives fits
// both images on every byte.
class Searcher {
public:
    Searcher(const ImageStats& cpu, const ImageStats& chip, std::int64_t workLimit)
        : cpu_(cpu), chip_(chip), lines_(cpu.Lines), size_(cpu.Image.size()), workLeft_(workLimit)
    {
    }

    // Whether the work limit has run out; from then on nothing more is found.
    bool LimitReached() const { return cut_; }

    // The statistics of the CPU image whose wiring is searched for.
    const ImageStats& CpuStats() const { return cpu_; }

    // Refines both colourings together until no class splits any more, and
    // says whether the two images still have the same classes.
    bool Refine(Colours& cpu, Colours& chip) const { return RefineTogether(cpu_, chip_, cpu, chip); }

    // Every wiring that fits, with the `pinned` CPU lines on their native
    // lines, respects the colours; returns the first that fits, if any.
    std::optional<LineWiring> Explore(Colours cpu, Colours chip, std::vector<Pinned>& pinned);

    // Whether the address lines go to `nativeLineOf` in some wiring that
    // fits, and then the first such wiring: the data bit columns are compared
    // once the bytes are moved. With colours given, a CPU data line goes only
    // to a native data line of its colour.
    std::optional<LineWiring> Try(const NativeLineOf& nativeLineOf, const Colours* cpu, const Colours* chip);

private:
    bool Spend(std::int64_t work);
    NativeLineOf Pairing(const Colours& cpu, const Colours& chip) const;
    int LineToPin(const Colours& cpu, const Colours& chip) const;
    bool RefineByPinnedLines(Colours& cpu, Colours& chip, const std::vector<Pinned>& pinned);
    void RefineSide(const ImageStats& stats, Colours& colours, const std::vector<Pinned>& pinned, bool cpuSide);

    const ImageStats& cpu_;
    const ImageStats& chip_;
    int lines_;
    std::size_t size_;
    std::int64_t workLeft_;
    bool cut_ = false;
};

} // namespace romwire::search
