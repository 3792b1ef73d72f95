// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Works out a board's wiring from two images: the image as the CPU must see
// it, and the image that the chip holds (what it must be burnt with, or what
// was read from it). Only a wiring that the engine's own remap confirms, by
// turning the CPU image into exactly the chip image, is reported.

#include "line_wiring.h"
#include "result.h"
#include "wiring_verification.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace romwire {

// A wiring under which remapping the CPU image gives the chip image byte for
// byte, and the lines that the images cannot tell apart. AddressLineCount
// is n for images of 2^n bytes.
struct FittingWiring {
    LineWiring Wiring;
    // Groups of CPU address and data lines that can change places among the
    // pins where Wiring puts them, and the images still fit. Each group is
    // ascending and has two or more lines; groups are in order of their
    // first line. Lines in no group are certain.
    std::vector<std::vector<int>> AmbiguousAddressLines;
    std::vector<std::vector<int>> AmbiguousDataLines;
    // The images were too regular to tell every pair of lines apart within
    // the search's work limit: some groups may hold lines that differ.
    bool GroupsMayBeCoarse = false;

    // Whether the wiring is one of several that fit.
    bool Ambiguous() const { return !AmbiguousAddressLines.empty() || !AmbiguousDataLines.empty(); }
};

// Images whose size no wiring has: not a power of two from 1 to 2^20 bytes.
struct ImageSizeHasNoWiring {
    std::size_t Size;
};

// Why the search brought back no wiring.
enum class SearchFailure {
    BitCountsDiffer, // the images differ in how many bytes have each number of bits set
    NoWiring,        // the search showed that no wiring fits
    LimitReached,    // the work limit ran out before a wiring was found
};

// The search's wiring, which the engine's remap then did not confirm.
struct WiringNotConfirmed {
    WiringMismatch Mismatch;
};

// Why detection found no wiring.
using DetectionFailure = std::variant<ImageSizesDiffer, ImageSizeHasNoWiring, SearchFailure, WiringNotConfirmed>;

using WiringDetection = Result<FittingWiring, DetectionFailure>;

// Detects the wiring for which remapping `cpuImage` gives `chipImage`. The
// images must have the same size, a power of two up to 1048576 bytes; that
// is checked here, first, and anything else is a failure.
WiringDetection DetectWiring(std::span<const std::uint8_t> cpuImage, std::span<const std::uint8_t> chipImage);

} // namespace romwire
