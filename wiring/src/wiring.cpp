// SPDX-License-Identifier: GPL-3.0-or-later
#include "wiring.h"

#include "wiring_rules.h"

#include <array>
#include <stdexcept>

namespace romwire {

std::string CpuLineText(CpuLine line)
{
    const std::string name = line.Kind == LineKind::Address ? AddressLineText(line.Number) : DataLineText(line.Number);
    return line.Inverted ? "~" + name : name;
}

std::optional<CpuLine> Wiring::Stated(int pin) const
{
    const auto found = pins_.find(pin);
    if (found == pins_.end())
        return std::nullopt;
    return found->second;
}

std::optional<CpuLine> NativeLineOfPin(int pin, const ChipPinout& chip)
{
    const std::optional<ChipPin> at = PinAt(chip, pin);
    if (at && at->Function == PinFunction::AddressLine)
        return CpuLine{LineKind::Address, at->Line};
    if (at && at->Function == PinFunction::DataLine)
        return CpuLine{LineKind::Data, at->Line};
    return std::nullopt;
}

std::optional<CpuLine> WiredLine(const Wiring& wiring, int pin, const ChipPinout& chip)
{
    const std::optional<CpuLine> native = NativeLineOfPin(pin, chip);
    if (!native)
        return std::nullopt;
    return wiring.Stated(pin).value_or(*native);
}

Wiring InverseWiring(const Wiring& wiring, const ChipPinout& chip)
{
    if (!WiringErrors(wiring, chip).empty() || !OneToOneProblems(wiring, chip).empty())
        throw std::invalid_argument("only a one-to-one wiring that the chip allows can be inverted");

    // Pin p with native line N carries CPU line L; undoing it, the pin whose
    // native line is L must carry N, through an inverter as well if L is
    // inverted, as a bit flipped twice is the bit. Lines are indexed from the
    // chip's lowest address line up, then D0..D15.
    const auto index = [&chip](CpuLine line) {
        return static_cast<std::size_t>(line.Kind == LineKind::Address ? line.Number - chip.LowestAddressLine
                                                                       : PinoutAddressLineCapacity + line.Number);
    };
    std::array<int, PinoutAddressLineCapacity + PinoutDataLineCapacity> pinOfNative{};
    for (int pin = 1; pin <= chip.PinCount; ++pin)
        if (const auto native = NativeLineOfPin(pin, chip))
            pinOfNative[index(*native)] = pin;

    Wiring inverse;
    for (int pin = 1; pin <= chip.PinCount; ++pin) {
        const auto native = NativeLineOfPin(pin, chip);
        if (!native)
            continue;
        const CpuLine wired = *WiredLine(wiring, pin, chip);
        if (wired != *native)
            inverse.Connect(pinOfNative[index(wired)], CpuLine{native->Kind, native->Number, wired.Inverted});
    }
    return inverse;
}

} // namespace romwire
