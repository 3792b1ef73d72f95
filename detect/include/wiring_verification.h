// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The proof of a wiring: the CPU image is remapped through the engine's own
// remap, exactly as romwire-cli remap does it, and compared byte for byte
// with the chip image. Detection ends with it.

#include "line_wiring.h"
#include "user_error.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

namespace romwire {

// The ways in which remapping the CPU image fails to give the chip image.
struct CpuImageEmpty {};
struct ImageSizesDiffer {
    std::size_t CpuSize;
    std::size_t ChipSize;
};
// The remapped image differs from the chip image of Size bytes in
// DifferingBytes bytes, the first at Address.
struct BytesDiffer {
    std::size_t DifferingBytes;
    std::size_t Size;
    std::size_t Address;
    std::uint8_t Remapped; // the remapped CPU image's byte there
    std::uint8_t Chip;     // the chip image's
};
using WiringMismatch = std::variant<CpuImageEmpty, ImageSizesDiffer, OutsideMove, BytesDiffer>;

// Remaps `cpuImage` with `wiring` (a RemapPlan of ChoicesOf(wiring)) and
// compares the result with `chipImage`: nothing when they are equal, else
// how they differ. An empty image, images of two sizes and a wiring that
// would move bytes beyond the image do not match. Throws std::out_of_range
// for a wiring whose count or lines are out of range.
std::optional<WiringMismatch> VerifyWiring(std::span<const std::uint8_t> cpuImage, const LineWiring& wiring,
                                           std::span<const std::uint8_t> chipImage);

} // namespace romwire
