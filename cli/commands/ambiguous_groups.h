// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lines that two images cannot tell apart, named as the user finds them
// on the board: each CPU line with the pin that the given wiring puts it on.

#include "chip_pinouts.h"
#include "wiring_detection.h"

#include <string>
#include <vector>

namespace romwire::cli {

// One line per group of `detection`, address groups first, each as
// "A15 (pin 3) and A16 (pin 2)" or "A1 (pin 11), A2 (pin 10) and A3 (pin 9)":
// the group's CPU lines in ascending order, each with the pin of `chip` that
// detection.Wiring gives it. Empty when no line is ambiguous.
std::vector<std::string> AmbiguousGroupLines(const FittingWiring& detection, const ChipPinout& chip);

} // namespace romwire::cli
