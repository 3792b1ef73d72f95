// SPDX-License-Identifier: GPL-3.0-or-later
#include "ambiguous_groups.h"

#include "diagnostics.h"

#include <stdexcept>

namespace romwire::cli {

namespace {

// The pin on which `wiring` puts CPU address line `line`.
int PinOfAddressLine(const LineWiring& wiring, const ChipPinout& chip, int line)
{
    for (int j = 0; j < wiring.AddressLineCount; ++j)
        if (wiring.AddressSource[std::size_t(j)] == line)
            return PinOfLine(chip, PinFunction::AddressLine, j);
    // Groups and wiring come from the same detection, so a line without a pin is a fault in the
    // program, not in the user's input.
    throw std::logic_error("an ambiguous address line that the wiring does not use");
}

int PinOfDataLine(const LineWiring& wiring, const ChipPinout& chip, int line)
{
    for (int j = 0; j < wiring.DataLineCount; ++j)
        if (wiring.DataSource[std::size_t(j)] == line)
            return PinOfLine(chip, PinFunction::DataLine, j);
    throw std::logic_error("an ambiguous data line that the wiring does not use");
}

std::string LineOnPin(const std::string& line, int pin)
{
    std::string text = line;
    text += " (pin ";
    text += std::to_string(pin);
    text += ')';
    return text;
}

} // namespace

std::vector<std::string> AmbiguousGroupLines(const FittingWiring& detection, const ChipPinout& chip)
{
    // Nothing is sorted here: the lines within a group come out in the order in which the
    // detection holds them.
    std::vector<std::string> lines;
    for (const std::vector<int>& group : detection.AmbiguousAddressLines) {
        std::vector<std::string> items;
        // `chip` must be the pinout that the wiring was found for, as the wiring's indexes are
        // turned into its pins.
        for (int line : group)
            items.push_back(LineOnPin(AddressLineText(line), PinOfAddressLine(detection.Wiring, chip, line)));
        lines.push_back(Enumeration(items, "and"));
    }
    for (const std::vector<int>& group : detection.AmbiguousDataLines) {
        std::vector<std::string> items;
        for (int line : group)
            items.push_back(LineOnPin(DataLineText(line), PinOfDataLine(detection.Wiring, chip, line)));
        lines.push_back(Enumeration(items, "and"));
    }
    return lines;
}

} // namespace romwire::cli
