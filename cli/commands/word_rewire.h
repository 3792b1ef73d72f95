// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// remap for a 16-bit chip: the image's 16-bit words moved through the
// wiring onto the chip's address and sixteen data lines, or with --inverse
// the word-wide image back from a dump of the chip.

#include "chip_pinouts.h"
#include "remap_jobs.h"
#include "wiring_report.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace romwire::cli {

// An output made a piece at a time as it is written: Piece(from) gives the
// bytes from `from` on, where the previous piece ended, as the engine's
// outputs do.
struct OutputPieces {
    std::size_t Size = 0;
    std::function<std::span<const std::uint8_t>(std::size_t from)> Piece;
};

// The output of a 16-bit chip's remap, and whether it differs from the
// input by more than its pins' native lines: a rewired pin, or words
// written in another byte order than read.
struct WordRewiring {
    OutputPieces Output;
    bool Rewired = false;
};

// `image`, whose length is even, through the request's wiring for the
// 16-bit `chip` (named `chipName` as the user named it), its one-to-one problems
// a warning or an error as `rule` says: each word read in
// the request's image order and written in its chip order, or with
// --inverse read in the chip order and written in the image order. `image`
// must outlive the output. None when the wiring does not allow it, or the
// memory cannot be had. `report` is set to what the checks found, each
// line starting with `subject`: the reasons for none in its Errors.
std::optional<WordRewiring> RewireWords(const RemapRequest& request, std::span<const std::uint8_t> image,
                                        const ChipPinout& chip, std::string_view chipName, const std::string& subject,
                                        OneToOneRule rule, WiringReport& report);

} // namespace romwire::cli
