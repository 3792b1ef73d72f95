// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Finds the wiring between a CPU image and a chip image without trying the
// orders of the lines one by one; see the top of wiring_search.cpp for how.

#include "wiring_detection.h"

#include <cstdint>
#include <span>

namespace romwire {

// A CPU image and a chip image of the same size, a power of two from 1 to
// 2^20 bytes: the pairs that have a wiring to find. Only Of makes one, so
// that the size is checked once, where detection starts.
class ImagePair {
public:
    // The pair, or why these images have no wiring to find.
    static Result<ImagePair, DetectionFailure> Of(std::span<const std::uint8_t> cpu, std::span<const std::uint8_t> chip);

    std::span<const std::uint8_t> Cpu() const { return cpu_; }
    std::span<const std::uint8_t> Chip() const { return chip_; }
    // n, for images of 2^n bytes.
    int AddressLineCount() const { return lines_; }

private:
    ImagePair(std::span<const std::uint8_t> cpu, std::span<const std::uint8_t> chip, int lines)
        : cpu_(cpu), chip_(chip), lines_(lines)
    {
    }

    std::span<const std::uint8_t> cpu_;
    std::span<const std::uint8_t> chip_;
    int lines_;
};

// Work allowed by default, in bytes compared: some 250 full passes over a
// 1 MiB pair, well under a second.
inline constexpr std::int64_t DefaultSearchWork = std::int64_t{1} << 28;

// Searches for the wiring that turns the pair's CPU image into its chip
// image: native address line j takes CPU address line AddressSource[j] for
// the n native lines of an image of 2^n bytes, native data line j CPU data
// line DataSource[j]. The wiring is checked on the images (but not through
// the engine). `workLimit` bounds the effort for images too regular for the
// statistics to settle (see GroupsMayBeCoarse and SearchFailure::LimitReached).
Result<FittingWiring, SearchFailure> FindWiring(const ImagePair& images, std::int64_t workLimit = DefaultSearchWork);

} // namespace romwire
