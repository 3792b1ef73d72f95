#pragma once

// The proof of a wiring: the CPU image is remapped through the engine itself,
// exactly as a save would do it, and compared byte for byte with the chip
// image. Detection ends with it; a user's own wiring can be checked with it.

#include "board_wiring.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace romwire {

struct WiringCheck {
    bool Matches = false;
    std::int64_t DifferingBytes = 0;  // bytes whose values differ, when the sizes agree
    std::int32_t FirstDifference = -1; // address of the first of them; -1 when none
    std::string Reason;                // why it does not match, complete and plain; empty when it does
};

// Loads the file `cpuImage` into a fresh RemapSession, applies `wiring`
// (ApplyWiring), builds the output and compares it with `chipImage`. A wiring
// that would move bytes beyond the image does not match, and the reason
// says so. Throws RemapError (LoadFailed) when the file cannot be loaded,
// std::out_of_range for a wiring whose count or lines are out of range.
WiringCheck VerifyWiring(const std::filesystem::path& cpuImage, const BoardWiring& wiring,
                         std::span<const std::uint8_t> chipImage);

// The same for a CPU image in memory, which reaches the engine through a
// temporary file that is removed again. An image the engine cannot hold
// (empty, or over MaxImageSize) does not match. Throws RemapError
// (WriteFailed) when the temporary file cannot be written.
WiringCheck VerifyWiring(std::span<const std::uint8_t> cpuImage, const BoardWiring& wiring,
                         std::span<const std::uint8_t> chipImage);

} // namespace romwire
