#pragma once

// What a chip allows of a wiring, and whether the wiring is one-to-one.

#include "wiring.h"

#include <string>
#include <vector>

namespace romwire {

// Why the wiring is impossible on `chip` (AnySizePinout: an image of no
// chip's size), one complete text per offending stated pin, in pin order,
// each naming the pin and the reason: outside the package, a pin of another
// function on the chip ("pin 1 is VPP on the 2764"), a data line on an
// address pin or the reverse, an address line the chip does not have. Empty
// when allowed.
std::vector<std::string> WiringErrors(const Wiring& wiring, const ChipPinout& chip);

// Where a wiring without errors is not one-to-one on `chip`: per CPU line,
// in the order A0.., D0..D7, "A3 reaches pins 9 and 28" for a line wired to
// more than one pin and "A7 reaches no pin" for a line of the chip that is
// wired to none. Empty for a one-to-one wiring.
std::vector<std::string> OneToOneProblems(const Wiring& wiring, const ChipPinout& chip);

} // namespace romwire
