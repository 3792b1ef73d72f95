#pragma once

// The proof of a wiring: the CPU image is remapped through the engine's own
// remap, exactly as romwire-cli remap does it, and compared byte for byte
// with the chip image. Detection ends with it.

#include "board_wiring.h"

#include <cstdint>
#include <span>
#include <string>

namespace romwire {

struct WiringCheck {
    bool Matches = false;
    std::int64_t DifferingBytes = 0;  // bytes whose values differ, when the sizes agree
    std::int32_t FirstDifference = -1; // address of the first of them; -1 when none
    std::string Reason;                // why it does not match, plain; empty when it does
};

// Remaps `cpuImage` with `wiring` (a RemapPlan of its column choices) and
// compares the result with `chipImage`. An empty image, images of two sizes
// and a wiring that would move bytes beyond the image do not match, and the
// reason says so. Throws std::out_of_range for a wiring whose count or lines
// are out of range.
WiringCheck VerifyWiring(std::span<const std::uint8_t> cpuImage, const BoardWiring& wiring,
                         std::span<const std::uint8_t> chipImage);

} // namespace romwire
