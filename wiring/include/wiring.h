// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A board's wiring: which CPU line reaches each package pin of the chip.
// Pins that a wiring does not mention keep their native line, so the empty
// wiring is the chip's own.

#include "chip_pinouts.h"

#include <map>
#include <optional>
#include <string>

namespace romwire {

enum class LineKind { Address, Data };

// A CPU line: address line A0..A19 (or A-1, below A0, on a chip read in
// byte mode) or data line D0..D15, as it reaches a pin: straight, or through
// an inverter.
struct CpuLine {
    LineKind Kind;
    int Number;
    bool Inverted = false;
    friend constexpr bool operator==(CpuLine, CpuLine) = default;
};

// "A7", "D3": AddressLineText or DataLineText of the number, after "~" for
// an inverted line ("~A7").
std::string CpuLineText(CpuLine line);

class Wiring {
public:
    // States that `line` reaches package pin `pin`, replacing what was stated
    // for that pin before. Any numbers are kept as given; WiringErrors tells
    // which of them a chip allows.
    void Connect(int pin, CpuLine line) { pins_.insert_or_assign(pin, line); }

    // The line stated for `pin`, or none.
    std::optional<CpuLine> Stated(int pin) const;

    // Every stated pin with its line, in ascending pin order.
    const std::map<int, CpuLine>& StatedPins() const { return pins_; }

    friend bool operator==(const Wiring&, const Wiring&) = default;

private:
    std::map<int, CpuLine> pins_;
};

// In what follows, `chip` is the image's chip, or AnySizePinout for an image
// of no chip's size: then the 32-pin package with all lines A0..A19 counts.

// The native line of `pin`, or none for a pin that takes no CPU line on the
// chip: outside its package, or a pin of another function ("VPP", "GND").
std::optional<CpuLine> NativeLineOfPin(int pin, const ChipPinout& chip);

// The CPU line that reaches a pin that takes one on the chip: the stated
// line, else the pin's native line. None where NativeLineOfPin gives none.
std::optional<CpuLine> WiredLine(const Wiring& wiring, int pin, const ChipPinout& chip);

// The wiring that undoes `wiring`: remapping with one and then the other
// gives back the image. A line that arrives inverted is undone by the same
// inversion on the pin of the native line that it takes. It states only
// pins whose CPU line is not their native line, straight. Requires a wiring that WiringErrors accepts and that is
// one-to-one (OneToOneProblems empty); throws std::invalid_argument for any
// other.
Wiring InverseWiring(const Wiring& wiring, const ChipPinout& chip);

} // namespace romwire
