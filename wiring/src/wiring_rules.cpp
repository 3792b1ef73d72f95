#include "wiring_rules.h"

#include "chip_part_number.h"
#include "pin_map.h"

namespace romwire {

namespace {

std::string PinText(int pin)
{
    std::string text = "pin ";
    text += std::to_string(pin);
    return text;
}

int AddressLineCount(const std::optional<ChipProfile>& chip)
{
    return chip ? chip->AddressLineCount : AddressLineLimit;
}

// Why `line` cannot reach `pin` on the chip, or empty when it can.
std::string ErrorOf(int pin, CpuLine line, const std::optional<ChipProfile>& chip)
{
    const std::optional<Dip32Pin> at = Dip32PinAt(pin);
    if (!at)
        return PinText(pin) + " is not on the 32-pin package, whose pins are 1 to 32";
    if (at->Role == PinRole::FixedPin)
        return PinText(pin) + " is " + std::string(at->FixedText) + " on every chip";
    if (at->Role == PinRole::AddressPin) {
        if (chip)
            if (const auto fixed = FixedSlotText(*chip, AddressPinSlot{at->Slot}))
                return PinText(pin) + " is " + std::string(*fixed) + " on the " + std::string(PartNumber(*chip));
        const std::string native = AddressLineText(NativeLine(AddressPinSlot{at->Slot}));
        if (line.Kind == LineKind::Data)
            return PinText(pin) + " is address pin " + native + ", so it cannot take data line " + CpuLineText(line);
        const int count = AddressLineCount(chip);
        if (line.Number < 0 || line.Number >= count)
            return PinText(pin) + " cannot take " + CpuLineText(line) + ": "
                 + (chip ? "the " + std::string(PartNumber(*chip)) + " has" : std::string("there are"))
                 + " address lines A0 to " + AddressLineText(count - 1) + " only";
        return {};
    }
    const std::string native = DataLineText(NativeLine(DataPinSlot{at->Slot}));
    if (line.Kind == LineKind::Address)
        return PinText(pin) + " is data pin " + native + ", so it cannot take address line " + CpuLineText(line);
    if (line.Number < 0 || line.Number >= DataLineLimit)
        return PinText(pin) + " cannot take " + CpuLineText(line) + ": the data lines are D0 to D7";
    return {};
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

std::vector<std::string> WiringErrors(const Wiring& wiring, const std::optional<ChipProfile>& chip)
{
    std::vector<std::string> errors;
    for (const auto& [pin, line] : wiring.StatedPins())
        if (std::string error = ErrorOf(pin, line, chip); !error.empty())
            errors.push_back(std::move(error));
    return errors;
}

std::vector<std::string> OneToOneProblems(const Wiring& wiring, const std::optional<ChipProfile>& chip)
{
    // pinsOf[k]: the pins that line k reaches, k indexing A0..A19, D0..D7.
    std::vector<std::vector<int>> pinsOf(AddressLineLimit + DataLineLimit);
    for (const Dip32Pin& p : Dip32PinMap) {
        const std::optional<CpuLine> line = WiredLine(wiring, p.Pin, chip);
        if (!line || line->Number < 0)
            continue;
        const int k = line->Kind == LineKind::Address ? line->Number : AddressLineLimit + line->Number;
        if (k < static_cast<int>(pinsOf.size()))
            pinsOf[static_cast<std::size_t>(k)].push_back(p.Pin);
    }

    std::vector<std::string> problems;
    const auto report = [&](CpuLine line, const std::vector<int>& pins) {
        if (pins.empty())
            problems.push_back(CpuLineText(line) + " reaches no pin");
        else if (pins.size() > 1)
            problems.push_back(CpuLineText(line) + " reaches " + PinList(pins));
    };
    for (int n = 0; n < AddressLineCount(chip); ++n)
        report({LineKind::Address, n}, pinsOf[static_cast<std::size_t>(n)]);
    for (int n = 0; n < DataLineLimit; ++n)
        report({LineKind::Data, n}, pinsOf[static_cast<std::size_t>(AddressLineLimit + n)]);
    return problems;
}

} // namespace romwire
