// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The chip's package drawn as text, to compare with the board before a chip
// is burnt: two columns of pins with the notch at the top, each pin with its
// function on the chip and the CPU line that the wiring brings to it.

#include "wiring.h"

#include <string>
#include <string_view>

namespace romwire::cli {

// The drawing for `chip`, ending in a newline, the chip named `name` as the
// user named it ("27C256") or, when that is empty, by its first part
// number. Pins whose CPU line is not their native line are marked with '*',
// with a note under the drawing; a line that reaches its pin inverted is
// shown after "~" ("~A14"), with a note of its own.
std::string PackageText(const Wiring& wiring, const ChipPinout& chip, std::string_view name);

} // namespace romwire::cli
