#pragma once

// Works out a board's wiring from two images: the image as the CPU must see
// it, and the image that the chip holds (what it must be burnt with, or what
// was read from it). Only a wiring that the engine's own remap confirms, by
// turning the CPU image into exactly the chip image, is reported.

#include "board_wiring.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace romwire {

enum class DetectionOutcome {
    Found,     // exactly one wiring fits
    Ambiguous, // several fit: the images cannot tell some lines apart
    NoWiring,  // none fits, or none could be found; Reason says which
};

struct WiringDetection {
    DetectionOutcome Outcome = DetectionOutcome::NoWiring;
    // Found or Ambiguous: a wiring under which remapping the CPU image gives
    // the chip image byte for byte, confirmed through the engine.
    // AddressLineCount is n for images of 2^n bytes.
    BoardWiring Wiring;
    // Ambiguous: groups of CPU address and data lines that can change places
    // among the pins where Wiring puts them, and the images still fit.
    // Each group is ascending and has two or more lines; groups are in order
    // of their first line. Lines in no group are certain.
    std::vector<std::vector<int>> AmbiguousAddressLines;
    std::vector<std::vector<int>> AmbiguousDataLines;
    // The images were too regular to tell every pair of lines apart within
    // the search's work limit: some groups may hold lines that differ.
    bool GroupsMayBeCoarse = false;
    // NoWiring: why, plain, in lower case and without a full stop, to follow
    // the program's name as it stands.
    std::string Reason;
};

// Detects the wiring for which remapping `cpuImage` gives `chipImage`. The
// images must have the same size, a power of two up to 1048576 bytes;
// anything else comes back as NoWiring with its reason.
WiringDetection DetectWiring(std::span<const std::uint8_t> cpuImage, std::span<const std::uint8_t> chipImage);

} // namespace romwire
