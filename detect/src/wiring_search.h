#pragma once

// Finds the wiring between a CPU image and a chip image without trying the
// orders of the lines one by one; see the top of wiring_search.cpp for how.

#include "board_wiring.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace romwire {

// Why a search brought back no wiring.
enum class SearchFailure {
    None,            // a wiring was found
    BitCountsDiffer, // the images differ in how many bytes have each number of bits set
    NoWiring,        // the search showed that no wiring fits
    LimitReached,    // the work limit ran out before a wiring was found
};

struct WiringSearch {
    // One wiring for which remapping the CPU image gives the chip image byte
    // for byte, checked on the images (but not through the engine).
    std::optional<BoardWiring> Wiring;
    SearchFailure Failure = SearchFailure::None;
    // Groups of CPU lines, each ascending and of two or more lines, groups in
    // order of their first line: within a group the lines can change places
    // (together with other lines, maybe) and the images still fit. Lines in
    // no group sit where Wiring puts them in every wiring that fits.
    std::vector<std::vector<int>> AddressGroups;
    std::vector<std::vector<int>> DataGroups;
    // The work limit ran out while lines were being told apart: lines that
    // were not told apart in time were put in one group to be safe.
    bool GroupsMayBeCoarse = false;
};

// Work allowed by default, in bytes compared: some 250 full passes over a
// 1 MiB pair, well under a second.
inline constexpr std::int64_t DefaultSearchWork = std::int64_t{1} << 28;

// Searches for the wiring that turns `cpuImage` into `chipImage`: native
// address line j takes CPU address line AddressSource[j] for the n native
// lines of an image of 2^n bytes, native data line j CPU data line
// DataSource[j]. Both images must have the same size, a power of two from 1
// to 2^20 bytes; otherwise throws std::invalid_argument. `workLimit` bounds the effort for
// images too regular for the statistics to settle (see GroupsMayBeCoarse and
// SearchFailure::LimitReached).
WiringSearch FindWiring(std::span<const std::uint8_t> cpuImage, std::span<const std::uint8_t> chipImage,
                        std::int64_t workLimit = DefaultSearchWork);

} // namespace romwire
