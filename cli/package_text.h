#pragma once

// The chip's package drawn as text, to compare with the board before a chip
// is burnt: two columns of pins with the notch at the top, each pin with its
// function on the chip and the CPU line that the wiring brings to it.

#include "wiring.h"

#include <string>

namespace romwire::cli {

// The drawing for `chip`, ending in a newline. Pins whose CPU line is not
// their native line are marked with '*', with a note under the drawing.
std::string PackageText(const Wiring& wiring, const ChipPinout& chip);

} // namespace romwire::cli
