// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Detection from dumps as old chips and sockets give them: a few bad bytes,
// several reads of one chip that differ, and lines that are stuck, shorted
// or open. Every wiring returned is proven through the engine's own remap,
// as DetectWiring's is.

#include "line_wiring.h"
#include "wiring_detection.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace romwire {

// A byte of the chip image that the wiring does not explain: the remapped
// CPU image holds Expected at Address, the chip image Read.
struct ByteMismatch {
    std::size_t Address;
    std::uint8_t Expected;
    std::uint8_t Read;

    friend bool operator==(const ByteMismatch&, const ByteMismatch&) = default;
};

// The one wiring under which the chip image differs from the remapped CPU
// image in no more than the tolerated bytes, and those bytes, ascending.
struct ToleratedWiring {
    LineWiring Wiring;
    std::vector<ByteMismatch> Mismatches;
};

// Two wirings that each fit within the tolerance, with how many bytes each
// leaves unexplained; the one with fewer first.
struct SeveralWiringsFit {
    LineWiring First;
    std::size_t FirstMismatches;
    LineWiring Second;
    std::size_t SecondMismatches;
};

using ToleranceFailure =
    std::variant<ImageSizesDiffer, ImageSizeHasNoWiring, SearchFailure, SeveralWiringsFit, WiringNotConfirmed>;
using ToleratedDetection = Result<ToleratedWiring, ToleranceFailure>;

// The wiring under which remapping `cpuImage` gives `chipImage` in all but at
// most `tolerance` bytes, when exactly one wiring does: every wiring that
// fits so is found (SearchFailure::LimitReached when the work limit runs out
// first), and two that fit are SeveralWiringsFit, never a choice. NoWiring
// when none fits; sizes are checked as DetectWiring checks them.
ToleratedDetection DetectWiringWithin(std::span<const std::uint8_t> cpuImage, std::span<const std::uint8_t> chipImage,
                                      std::size_t tolerance);

// Where remapping `cpuImage` through `wiring` with the engine's remap differs
// from `chipImage`, ascending. Both images must be of one size that the
// wiring fits; throws UserError for a wiring that moves bytes beyond them.
std::vector<ByteMismatch> ListMismatches(std::span<const std::uint8_t> cpuImage, const LineWiring& wiring,
                                         std::span<const std::uint8_t> chipImage);

// Several reads of one chip, merged: each bit as most reads give it (a tie
// goes to the first read's bit), and the addresses where any two reads
// differ.
struct MergedReads {
    std::vector<std::uint8_t> Bytes;
    std::vector<std::size_t> Unstable; // ascending
};

// Merges `reads`, one or more images of one size; throws
// std::invalid_argument for none or for reads of different sizes.
MergedReads MergeReads(std::span<const std::span<const std::uint8_t>> reads);

// Faults that the chip image proves about the chip's native lines, which no
// wiring can explain, as the CPU image has fewer such lines.
struct StuckDataLine {
    int Line;  // native data line
    int Value; // 0 or 1, read at every address

    friend bool operator==(const StuckDataLine&, const StuckDataLine&) = default;
};
struct ShortedDataLines {
    int First; // native data lines, First < Second, equal at every address
    int Second;

    friend bool operator==(const ShortedDataLines&, const ShortedDataLines&) = default;
};
struct OpenAddressLine {
    int Line; // native address line that the chip image does not depend on

    friend bool operator==(const OpenAddressLine&, const OpenAddressLine&) = default;
};
struct MirroredHalves {
    int Line; // the top native address line: the halves along it are equal

    friend bool operator==(const MirroredHalves&, const MirroredHalves&) = default;
};
using LineFault = std::variant<StuckDataLine, ShortedDataLines, OpenAddressLine, MirroredHalves>;

// A native line and the CPU line that reaches its pin.
struct FoundLine {
    int NativeLine;
    int CpuLine;

    friend bool operator==(const FoundLine&, const FoundLine&) = default;
};

// The faults, and, when the images fit once the one fault is allowed for,
// the lines of pins without a fault that are then still certain.
struct LineFaultReport {
    std::vector<LineFault> Faults;
    std::optional<std::vector<FoundLine>> FoundAddressLines;
    std::optional<std::vector<FoundLine>> FoundDataLines;
};

// The faults that `chipImage` proves against `cpuImage`, for a pair of one
// size with a wiring to find (as DetectWiring checks) that no wiring fits.
// Stuck and shorted data lines, and address lines the chip image does not
// depend on, are named only when the chip image has more of them than the
// CPU image has; the top line is MirroredHalves, any other OpenAddressLine.
LineFaultReport FindLineFaults(std::span<const std::uint8_t> cpuImage, std::span<const std::uint8_t> chipImage);

} // namespace romwire
