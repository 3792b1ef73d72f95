// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The wirings of the 8-bit chips that share a 16-bit bus, one chip per byte
// lane: what the chip allows of each, and whether the CPU's sixteen data
// lines reach exactly one data pin each, as the engine's word remap needs
// them.

#include "chip_pinouts.h"
#include "line_wiring.h"
#include "wiring.h"
#include "wiring_report.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace romwire::cli {

// One chip of the bus and its stated wiring.
struct LaneChip {
    std::string Name;   // "the low-byte chip", as messages name it
    int FirstLine = 0;  // 0 or 8: a data pin that the wiring does not state takes D0 or D8 plus its own line
    Wiring Stated;
};

// The engine's choices for each chip in `chips`, all of them `chip` (named
// `chipName` as the user named it): address lines counting words, data
// lines from D0..D15. A pin that the chip does not allow is an error in
// `report`, and then none is given; a CPU address line of a chip on no pin
// or on two, and a CPU data line on no data pin or on two, are a warning or
// an error as `rule` says.
std::optional<std::vector<LineWiring>> BusChoices(std::span<const LaneChip> chips, const ChipPinout& chip,
                                                  std::string_view chipName, OneToOneRule rule, WiringReport& report);

} // namespace romwire::cli
