// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Colour refinement, as in graph isomorphism, on the lines of two images at
// once: lines take colours from the byte statistics, and each round every
// line's colour takes in those of the lines it is measured against, until no
// class splits any more. A CPU line can only go to a native line of its own
// colour.

#include "byte_statistics.h"

#include <array>
#include <cstdint>
#include <vector>

namespace romwire::search {

// The colours of one image's lines: equal colours for lines that nothing
// measured so far tells apart.
struct Colours {
    std::array<std::uint64_t, AddressLineLimit> Address{};
    std::array<std::uint64_t, DataLineLimit> Data{};
};

// Address lines start alike, to be told apart by refining; data bits start
// from their profiles.
Colours FirstColours(const ImageStats& stats);

// Refines both colourings together until no class splits any more, and
// says whether the two images still have the same classes.
bool RefineTogether(const ImageStats& cpuStats, const ImageStats& chipStats, Colours& cpu, Colours& chip);

// Adds the edges of the lines in shared classes to their colours, measuring
// them first. With `itself`, chip is cpu and its edges are measured once.
void TellApartByEdges(ImageStats& cpu, ImageStats& chip, bool itself, Colours& cpuColours, Colours& chipColours);

// Lines of the colour `colour`, ascending.
std::vector<int> LinesOf(const std::array<std::uint64_t, AddressLineLimit>& colours, int lines, std::uint64_t colour);

// Whether the image depends on none of `lines`.
bool AllFree(const ImageStats& stats, const std::vector<int>& lines);

// Lines whose refined colour another line shares: the only ones whose edges
// can still split a class.
std::vector<int> LinesInSharedClasses(const std::array<std::uint64_t, AddressLineLimit>& colours, int lines);

} // namespace romwire::search
