// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The work of remap: every image of a request checked, and remapped in
// memory, before the first output is written, so that a refused batch has
// written nothing.

#include "chip_pinouts.h"
#include "byte_order.h"
#include "image_output.h"
#include "standard_streams.h"
#include "wiring.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace romwire::cli {

// What remap is asked to do, its options checked for one another.
struct RemapRequest {
    std::span<const std::filesystem::path> Inputs;
    std::optional<std::filesystem::path> Output;    // -o: exactly one input; "-" for standard output
    std::optional<std::filesystem::path> OutputDir; // --output-dir: each output named as its input
    std::filesystem::path WiringFile;               // --wiring, which no output may replace
    Wiring Stated;
    bool Inverse = false; // write what the CPU sees from a dump of the chip
    bool Strict = false;  // a wiring that is not one-to-one is an error
    bool AnySize = false; // remap images of no chip's size as the engine does
    const ChipPinout* Chip = nullptr;   // --chip: the chip every image must be for
    const ChipPinout* FillTo = nullptr; // --fill-to: the bigger chip that smaller images are put into
    std::string ChipName;               // --chip's or --fill-to's part number, as given
    std::uint8_t Pad = 0xFF;            // what fills the rest of the bigger chip
    bool Repeat = false;                // fill it with copies of the image instead
    bool Verbose = false;               // print each output's checksum line on standard error
    bool Banks = false;                 // write -o's output as 512 KiB banks
    ImageInputOptions Input;            // how each input is read
    OutputFormats Formats;              // how each output is written
    // A 16-bit chip's: how the image the CPU sees holds its words (--byte-order),
    // and how the chip's image does (--output-byte-order).
    ByteOrder ImageOrder = ByteOrder::Little;
    ByteOrder ChipOrder = ByteOrder::Little;
};

// Reads every input, fills it with --fill-to, checks it, its output and the
// wiring for its chip, remaps it, prints the warnings, and then writes the
// outputs one by one. Throws Failure listing every error found when any
// check fails, with nothing written; and Failure saying which outputs were
// written when a later one cannot be had or written.
void RunRemap(const RemapRequest& request);

} // namespace romwire::cli
