#include "wiring.h"

#include "pin_map.h"
#include "wiring_rules.h"

#include <array>
#include <stdexcept>

namespace romwire {

std::string CpuLineText(CpuLine line)
{
    return line.Kind == LineKind::Address ? AddressLineText(line.Number) : DataLineText(line.Number);
}

std::optional<CpuLine> Wiring::Stated(int pin) const
{
    const auto found = pins_.find(pin);
    if (found == pins_.end())
        return std::nullopt;
    return found->second;
}

std::optional<CpuLine> NativeLineOfPin(int pin, const std::optional<ChipProfile>& chip)
{
    const std::optional<Dip32Pin> at = Dip32PinAt(pin);
    if (!at)
        return std::nullopt;
    switch (at->Role) {
    case PinRole::AddressPin: {
        const AddressPinSlot slot{at->Slot};
        if (chip && FixedSlotText(*chip, slot))
            return std::nullopt;
        return CpuLine{LineKind::Address, NativeLine(slot)};
    }
    case PinRole::DataPin:
        return CpuLine{LineKind::Data, NativeLine(DataPinSlot{at->Slot})};
    case PinRole::FixedPin:
        break;
    }
    return std::nullopt;
}

std::optional<CpuLine> WiredLine(const Wiring& wiring, int pin, const std::optional<ChipProfile>& chip)
{
    const std::optional<CpuLine> native = NativeLineOfPin(pin, chip);
    if (!native)
        return std::nullopt;
    return wiring.Stated(pin).value_or(*native);
}

Wiring InverseWiring(const Wiring& wiring, const std::optional<ChipProfile>& chip)
{
    if (!WiringErrors(wiring, chip).empty() || !OneToOneProblems(wiring, chip).empty())
        throw std::invalid_argument("only a one-to-one wiring that the chip allows can be inverted");

    // Pin p with native line N carries CPU line L; undoing it, the pin whose
    // native line is L must carry N. Lines are indexed A0..A19, D0..D7.
    const auto index = [](CpuLine line) {
        return static_cast<std::size_t>(line.Kind == LineKind::Address ? line.Number : AddressLineLimit + line.Number);
    };
    std::array<int, AddressLineLimit + DataLineLimit> pinOfNative{};
    for (const Dip32Pin& p : Dip32PinMap)
        if (const auto native = NativeLineOfPin(p.Pin, chip))
            pinOfNative[index(*native)] = p.Pin;

    Wiring inverse;
    for (const Dip32Pin& p : Dip32PinMap) {
        const auto native = NativeLineOfPin(p.Pin, chip);
        if (!native)
            continue;
        const CpuLine wired = *WiredLine(wiring, p.Pin, chip);
        if (wired != *native)
            inverse.Connect(pinOfNative[index(wired)], *native);
    }
    return inverse;
}

ColumnChoices ChoicesOf(const Wiring& wiring)
{
    ColumnChoices choices = UnchangedColumns();
    for (const auto& [pin, line] : wiring.StatedPins()) {
        const std::optional<Dip32Pin> at = Dip32PinAt(pin);
        if (at && at->Role == PinRole::AddressPin && line.Kind == LineKind::Address && line.Number >= 0
            && line.Number < AddressLineLimit)
            choices.Address[std::size_t(NativeLine(AddressPinSlot{at->Slot}))] = line.Number;
        else if (at && at->Role == PinRole::DataPin && line.Kind == LineKind::Data && line.Number >= 0
                 && line.Number < DataLineLimit)
            choices.Data[std::size_t(NativeLine(DataPinSlot{at->Slot}))] = line.Number;
        else
            throw std::invalid_argument("pin " + std::to_string(pin) + " cannot take " + CpuLineText(line));
    }
    return choices;
}

} // namespace romwire
