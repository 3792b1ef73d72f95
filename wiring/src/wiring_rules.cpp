// SPDX-License-Identifier: GPL-3.0-or-later
#include "wiring_rules.h"

namespace romwire {

namespace {

// Why `line` cannot reach `pin` on the chip, or none when it can.
std::optional<WiringError> ErrorOf(int pin, CpuLine line, const ChipPinout& chip)
{
    using Problem = WiringError::Problem;
    const std::optional<ChipPin> at = PinAt(chip, pin);
    if (!at)
        return WiringError{Problem::OffPackage, pin, line, ChipPin{}, &chip};
    // For use only after the check above, as it reads the pin's function through at.
    const auto error = [&](Problem why) { return WiringError{why, pin, line, *at, &chip}; };
    if (at->Function == PinFunction::AddressLine) {
        if (line.Kind == LineKind::Data)
            return error(Problem::DataOnAddressPin);
        // The range starts at the chip's lowest line, not at 0: 19 address lines from A-1 are A-1
        // to A17, and A18 is refused.
        if (line.Number < chip.LowestAddressLine || line.Number >= chip.LowestAddressLine + chip.AddressLineCount)
            return error(Problem::AddressBeyondChip);
        return std::nullopt;
    }
    if (at->Function == PinFunction::DataLine) {
        if (line.Kind == LineKind::Address)
            return error(Problem::AddressOnDataPin);
        if (line.Number < 0 || line.Number >= chip.DataLineCount)
            return error(Problem::DataBeyondChip);
        return std::nullopt;
    }
    // On a pin that carries neither an address nor a data line, any stated line is an error,
    // whatever its kind or number.
    return error(Problem::FixedFunction);
}

} // namespace

std::vector<WiringError> WiringErrors(const Wiring& wiring, const ChipPinout& chip)
{
    std::vector<WiringError> errors;
    // ErrorOf returns at the first rule broken, so a pin adds at most one error.
    for (const auto& [pin, line] : wiring.StatedPins())
        if (std::optional<WiringError> error = ErrorOf(pin, line, chip))
            errors.push_back(*error);
    return errors;
}

std::vector<OneToOneProblem> OneToOneProblems(const Wiring& wiring, const ChipPinout& chip)
{
    // pinsOf[k]: the pins that line k reaches, k indexing the address lines
    // from the chip's lowest (A0, or A-1 in byte mode) up, then D0..D15.
    std::vector<std::vector<int>> pinsOf(PinoutAddressLineCapacity + PinoutDataLineCapacity);
    // Walks the chip's pins, not the stated ones, so a pin left out counts with its native line.
    // Stating only A3 on the pin of A5 thus gives two problems: A3 reaches two pins and A5 none.
    for (int pin = 1; pin <= chip.PinCount; ++pin) {
        const std::optional<CpuLine> line = WiredLine(wiring, pin, chip);
        const int k = line ? (line->Kind == LineKind::Address ? line->Number - chip.LowestAddressLine
                                                              : PinoutAddressLineCapacity + line->Number)
                           : -1;
        // A pin without a CPU line has k = -1; an address line below the chip's lowest gives a
        // negative k too.
        if (k < 0)
            continue;
        if (k < static_cast<int>(pinsOf.size()))
            pinsOf[static_cast<std::size_t>(k)].push_back(pin);
    }

    std::vector<OneToOneProblem> problems;
    const auto report = [&](CpuLine line, const std::vector<int>& pins) {
        // No pin and several pins are both problems; the list of pins tells them apart.
        if (pins.size() != 1)
            problems.push_back({line, pins});
    };
    // Only the chip's own lines are reported. The slots above its counts are normally empty and
    // would otherwise pass for lines that reach no pin.
    for (int n = 0; n < chip.AddressLineCount; ++n)
        report({LineKind::Address, chip.LowestAddressLine + n}, pinsOf[static_cast<std::size_t>(n)]);
    for (int n = 0; n < chip.DataLineCount; ++n)
        report({LineKind::Data, n}, pinsOf[static_cast<std::size_t>(PinoutAddressLineCapacity + n)]);
    return problems;
}

} // namespace romwire
