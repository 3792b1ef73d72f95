// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// --chip PART: a chip of the chip table by either of its part numbers,
// "27C256" or "27256", in either case. Another text is a usage error,
// reported by the parser.

#include "chip_pinouts.h"

#include <CLI/CLI.hpp>

#include <string>

namespace romwire::cli {

// "2716, 2732, ..., 27C080, 27C1024, ... or 27C322": the 8-bit chips, then
// the 16-bit ones.
std::string PartNumbersText();

class ChipOption {
public:
    // Adds the option `name` ("--chip", "--fill-to") to `command`.
    void AddTo(CLI::App& command, const std::string& name, const std::string& help, bool required);

    // Adds --byte-mode to `command`: the chip given is then read in byte
    // mode, as an 8-bit chip whose lowest address line is A-1.
    void AddByteModeTo(CLI::App& command);

    // The chip given, or none when the option was left out; with
    // --byte-mode, the chip as read in byte mode. Throws a usage Failure for
    // --byte-mode without a chip that has a BYTE pin.
    const ChipPinout* Chip() const;

    // How messages name the chip given: the part number given, in capitals
    // as the chip table spells it ("27C256" for "27c256"); empty when none
    // was given.
    std::string Name() const;

    // Throws a usage Failure when the chip given is a 16-bit chip, which
    // `command` ("remap") takes as no 8-bit chip can stand for it.
    void RefuseWordWide(const std::string& command) const;

private:
    std::string option_;
    std::string partNumber_;
    bool byteMode_ = false;
};

} // namespace romwire::cli
