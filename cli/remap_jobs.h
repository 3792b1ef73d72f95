#pragma once

// The images of one remap command: every check that can be made before
// anything is written, then the engine's passes image by image.

#include "chip_pinouts.h"
#include "remap_plan.h"
#include "wiring.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace romwire::cli {

struct RemapRequest {
    std::vector<std::filesystem::path> Inputs;
    std::optional<std::filesystem::path> Output;    // -o: exactly one input; "-" for standard output
    std::optional<std::filesystem::path> OutputDir; // --output-dir: each output named as its input
    std::filesystem::path WiringFile;               // --wiring, which no output may replace
    Wiring Stated;
    bool Inverse = false; // write what the CPU sees from a dump of the chip
    bool Strict = false;  // a wiring that is not one-to-one is an error
    bool AnySize = false; // remap images of no chip's size as the engine does
    const ChipPinout* Chip = nullptr;   // --chip: the chip every image must be for
    const ChipPinout* FillTo = nullptr; // --fill-to: the bigger chip that smaller images are put into
    std::uint8_t Pad = 0xFF;            // what fills the rest of the bigger chip
    bool Repeat = false;                // fill it with copies of the image instead
};

struct RemapJob {
    std::filesystem::path Input;
    std::filesystem::path Output;
    std::vector<std::uint8_t> Image; // the input, read once, filled to its chip by --fill-to
    RemapPlan Plan; // the stated wiring, or its inverse for --inverse, checked to keep every byte inside Image
};

// Reads every input, fills it with --fill-to, checks it, its output and the
// wiring for its chip, prints the warnings, and gives one job per input.
// Throws Failure listing every error found when any check fails; then
// nothing has been written.
std::vector<RemapJob> PlanRemap(const RemapRequest& request);

// Remaps one image and writes its output. Throws Failure when the output
// cannot be written; the output file is then as it was.
void RunRemapJob(const RemapJob& job);

} // namespace romwire::cli
