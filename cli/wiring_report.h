// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the program says about a wiring before it uses it on a chip: the
// errors that stop it, and the one-to-one problems, which are a warning or,
// where the use needs a one-to-one wiring, an error.

#include "wiring.h"

#include <string>
#include <string_view>
#include <vector>

namespace romwire::cli {

enum class OneToOneRule {
    Warn,          // lost bytes or bits are the user's business, but say so
    Refuse,        // --strict
    NeedForInverse // --inverse cannot undo a wiring that loses information
};

struct WiringReport {
    std::vector<std::string> Errors;   // complete lines; any of them stops the command
    std::vector<std::string> Warnings; // complete lines
};

// Checks `wiring` for `chip` (AnySizePinout: an image of no chip's size),
// named `chipName` as the user named it, or by its first part number when
// that is empty. `subject` starts every line, such as "\"rom.bin\": ", or is
// empty.
WiringReport CheckWiringFor(const Wiring& wiring, const ChipPinout& chip, std::string_view chipName,
                            const std::string& subject, OneToOneRule rule);

} // namespace romwire::cli
