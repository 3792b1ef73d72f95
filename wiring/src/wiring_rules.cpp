#include "wiring_rules.h"


namespace romwire {

namespace {

std::string PinText(int pin)
{
    std::string text = "pin ";
    text += std::to_string(pin);
    return text;
}

// "the 27C040", or the package for an image of no chip's size.
std::string ChipText(const ChipPinout& chip)
{
    if (PinoutName(chip).empty())
        return "the " + std::to_string(chip.PinCount) + "-pin package";
    return "the " + std::string(PinoutName(chip));
}

// Why `line` cannot reach `pin` on the chip, or empty when it can.
std::string ErrorOf(int pin, CpuLine line, const ChipPinout& chip)
{
    const std::optional<ChipPin> at = PinAt(chip, pin);
    if (!at)
        return PinText(pin) + " is not on the " + std::to_string(chip.PinCount) + "-pin package, whose pins are 1 to "
             + std::to_string(chip.PinCount);
    if (at->Function == PinFunction::AddressLine) {
        const std::string native = AddressLineText(at->Line);
        if (line.Kind == LineKind::Data)
            return PinText(pin) + " is address pin " + native + ", so it cannot take data line " + CpuLineText(line);
        if (line.Number < 0 || line.Number >= chip.AddressLineCount)
            return PinText(pin) + " cannot take " + CpuLineText(line) + ": "
                 + (PinoutName(chip).empty() ? std::string("there are") : ChipText(chip) + " has")
                 + " address lines A0 to " + AddressLineText(chip.AddressLineCount - 1) + " only";
        return {};
    }
    if (at->Function == PinFunction::DataLine) {
        const std::string native = DataLineText(at->Line);
        if (line.Kind == LineKind::Address)
            return PinText(pin) + " is data pin " + native + ", so it cannot take address line " + CpuLineText(line);
        if (line.Number < 0 || line.Number >= DataLineLimit)
            return PinText(pin) + " cannot take " + CpuLineText(line) + ": the data lines are D0 to D7";
        return {};
    }
    return PinText(pin) + " is " + PinFunctionText(*at) + " on " + ChipText(chip);
}

// "pins 9 and 28", "pins 2, 9 and 28".
std::string PinList(const std::vector<int>& pins)
{
    std::string text = "pins ";
    for (std::size_t i = 0; i < pins.size(); ++i) {
        if (i > 0)
            text += i + 1 == pins.size() ? " and " : ", ";
        text += std::to_string(pins[i]);
    }
    return text;
}

} // namespace

std::vector<std::string> WiringErrors(const Wiring& wiring, const ChipPinout& chip)
{
    std::vector<std::string> errors;
    for (const auto& [pin, line] : wiring.StatedPins())
        if (std::string error = ErrorOf(pin, line, chip); !error.empty())
            errors.push_back(std::move(error));
    return errors;
}

std::vector<std::string> OneToOneProblems(const Wiring& wiring, const ChipPinout& chip)
{
    // pinsOf[k]: the pins that line k reaches, k indexing A0..A19, D0..D7.
    std::vector<std::vector<int>> pinsOf(AddressLineLimit + DataLineLimit);
    for (int pin = 1; pin <= chip.PinCount; ++pin) {
        const std::optional<CpuLine> line = WiredLine(wiring, pin, chip);
        if (!line || line->Number < 0)
            continue;
        const int k = line->Kind == LineKind::Address ? line->Number : AddressLineLimit + line->Number;
        if (k < static_cast<int>(pinsOf.size()))
            pinsOf[static_cast<std::size_t>(k)].push_back(pin);
    }

    std::vector<std::string> problems;
    const auto report = [&](CpuLine line, const std::vector<int>& pins) {
        if (pins.empty())
            problems.push_back(CpuLineText(line) + " reaches no pin");
        else if (pins.size() > 1)
            problems.push_back(CpuLineText(line) + " reaches " + PinList(pins));
    };
    for (int n = 0; n < chip.AddressLineCount; ++n)
        report({LineKind::Address, n}, pinsOf[static_cast<std::size_t>(n)]);
    for (int n = 0; n < DataLineLimit; ++n)
        report({LineKind::Data, n}, pinsOf[static_cast<std::size_t>(AddressLineLimit + n)]);
    return problems;
}

} // namespace romwire
