// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a chip allows of a wiring, and whether the wiring is one-to-one: the
// facts of each problem, for the front ends to word.

#include "wiring.h"

#include <vector>

namespace romwire {

// A stated pin that the chip does not allow.
struct WiringError {
    enum class Problem {
        OffPackage,        // the pin is not on the chip's package
        FixedFunction,     // the pin has another function on the chip: Function
        DataOnAddressPin,  // an address pin, Function, given a data line
        AddressOnDataPin,  // a data pin, Function, given an address line
        AddressBeyondChip, // an address line that the chip does not have
        DataBeyondChip,    // a data line beyond the chip's
    };
    Problem Why;
    int Pin;
    CpuLine Line;     // the line stated for the pin
    ChipPin Function; // what the pin is on the chip; unused for OffPackage
    // The chip checked against; chip pinouts are constants that outlive it.
    const ChipPinout* Chip;

    friend bool operator==(const WiringError&, const WiringError&) = default;
};

// A CPU line of the chip that does not reach exactly one pin.
struct OneToOneProblem {
    CpuLine Line;
    std::vector<int> Pins; // in ascending order; empty: the line reaches no pin

    friend bool operator==(const OneToOneProblem&, const OneToOneProblem&) = default;
};

// Why the wiring is impossible on `chip` (AnySizePinout: an image of no
// chip's size), one error per offending stated pin, in pin order: outside
// the package, a pin of another function on the chip (pin 1 is VPP on the
// 2764), a data line on an address pin or the reverse, an address line the
// chip does not have. Empty when allowed.
std::vector<WiringError> WiringErrors(const Wiring& wiring, const ChipPinout& chip);

// Where a wiring without errors is not one-to-one on `chip`: per CPU line,
// in the order A0.., D0..D7, a line wired to more than one pin (A3 reaches
// pins 9 and 28) and a line of the chip wired to none. Empty for a
// one-to-one wiring.
std::vector<OneToOneProblem> OneToOneProblems(const Wiring& wiring, const ChipPinout& chip);

} // namespace romwire
