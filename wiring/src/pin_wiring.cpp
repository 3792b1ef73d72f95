// SPDX-License-Identifier: GPL-3.0-or-later
#include "pin_wiring.h"

#include "pin_map.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace romwire {

namespace {

// The counts and every line that the wiring uses in range.
void CheckLines(const LineWiring& wiring)
{
    // The count bounds both the loop over AddressSource and the shift of the inversion mask, so it
    // is checked before either.
    if (wiring.AddressLineCount < 0 || wiring.AddressLineCount > AddressLineLimit)
        throw std::out_of_range("address line count " + std::to_string(wiring.AddressLineCount) + " out of range");
    if (wiring.DataLineCount != DataLineLimit)
        throw std::out_of_range("data line count " + std::to_string(wiring.DataLineCount) + " out of range");
    for (int j = 0; j < wiring.AddressLineCount; ++j) {
        const int line = wiring.AddressSource[std::size_t(j)];
        if (line < 0 || line >= AddressLineLimit)
            throw std::out_of_range("address line " + std::to_string(line) + " out of range");
    }
    for (int j = 0; j < wiring.DataLineCount; ++j) {
        const int line = wiring.DataSource[std::size_t(j)];
        if (line < 0 || line >= DataLineLimit)
            throw std::out_of_range("data line " + std::to_string(line) + " out of range");
    }
    // Bit j of a mask belongs to native line j, so the shift leaves just the bits of lines that
    // are not wired. With 13 address lines, a mask of 0x2000 (bit 13) leaves 1 and is refused,
    // while 0x1000 (bit 12) leaves 0 and passes.
    if (wiring.InvertedAddressLines >> wiring.AddressLineCount != 0
        || wiring.InvertedDataLines >> wiring.DataLineCount != 0)
        throw std::out_of_range("an inverted line beyond the wired lines");
}

// Whether native line j of a set of inverted lines takes its line inverted.
bool Inverted(std::uint32_t lines, int j) { return (lines >> j) & 1u; }

} // namespace

Wiring PinWiring(const LineWiring& wiring, const ChipPinout& chip)
{
    CheckLines(wiring);
    if (wiring.AddressLineCount > chip.AddressLineCount)
        throw std::out_of_range("the chip has " + std::to_string(chip.AddressLineCount) + " address lines, not "
                                + std::to_string(wiring.AddressLineCount));
    Wiring pins;
    // The pin comes from position j, the CPU line from the entry there: AddressSource[3] = 5 with
    // bit 3 of the mask set connects the pin of A3 to ~A5. Lines that keep their native place are
    // stated too.
    for (int j = 0; j < wiring.AddressLineCount; ++j)
        pins.Connect(PinOfLine(chip, PinFunction::AddressLine, j),
                     CpuLine{LineKind::Address, wiring.AddressSource[std::size_t(j)],
                             Inverted(wiring.InvertedAddressLines, j)});
    for (int j = 0; j < wiring.DataLineCount; ++j)
        pins.Connect(PinOfLine(chip, PinFunction::DataLine, j),
                     CpuLine{LineKind::Data, wiring.DataSource[std::size_t(j)], Inverted(wiring.InvertedDataLines, j)});
    return pins;
}

LineWiring ChoicesOf(const LineWiring& wiring)
{
    CheckLines(wiring);
    // The result spans AddressLineLimit columns whatever the input's count. Those past the count
    // stay native, and CheckLines has made sure that no inversion bit belongs to them, so both
    // masks can be taken over whole.
    LineWiring choices = NativeWiring(AddressLineLimit);
    std::copy_n(wiring.AddressSource.begin(), wiring.AddressLineCount, choices.AddressSource.begin());
    std::copy_n(wiring.DataSource.begin(), wiring.DataLineCount, choices.DataSource.begin());
    choices.InvertedAddressLines = wiring.InvertedAddressLines;
    choices.InvertedDataLines = wiring.InvertedDataLines;
    return choices;
}

LineWiring ChoicesOf(const Wiring& wiring, const ChipPinout& chip)
{
    LineWiring choices = NativeWiring(AddressLineLimit);
    // The engine's columns count a byte-mode chip's address lines from A-1.
    const int lowest = chip.LowestAddressLine;
    // Only stated pins are visited; the column of a pin left out keeps its native line.
    for (const auto& [pin, line] : wiring.StatedPins()) {
        const std::optional<CpuLine> native = NativeLineOfPin(pin, chip);
        const bool address = line.Kind == LineKind::Address;
        // With a lowest line of -1, A-1 becomes column 0 and A5 column 6. Data lines are not
        // shifted.
        const int column = address ? line.Number - lowest : line.Number;
        const int limit = address ? AddressLineLimit : DataLineLimit;
        // The test for a native line must come first, as the terms after it read through native. A
        // pin also takes only a line of its own kind: an address line on a data pin ends here.
        if (!native || native->Kind != line.Kind || column < 0 || column >= limit
            || (address && native->Number - lowest >= AddressLineLimit))
            throw std::invalid_argument("pin " + std::to_string(pin) + " cannot take " + CpuLineText(line));
        const std::uint32_t inverted = line.Inverted ? 1u : 0u;
        if (address) {
            // The pin's native line picks the entry and the stated line fills it: with a lowest
            // line of -1, ~A5 on the pin of A3 puts 6 into entry 4 and sets bit 4 of the mask.
            choices.AddressSource[std::size_t(native->Number - lowest)] = column;
            choices.InvertedAddressLines |= inverted << (native->Number - lowest);
        } else {
            choices.DataSource[std::size_t(native->Number)] = line.Number;
            choices.InvertedDataLines |= inverted << native->Number;
        }
    }
    return choices;
}

Wiring PinWiringOfChoices(const LineWiring& choices, const ChipPinout& chip)
{
    // The loop at the end reads AddressSource up to AddressLineLimit, so choices with any other
    // count are refused.
    if (choices.AddressLineCount != AddressLineLimit)
        throw std::out_of_range("the choices hold " + std::to_string(choices.AddressLineCount) + " columns, not "
                                + std::to_string(AddressLineLimit));
    // PinWiring refuses more address lines than the chip has, so it gets a copy cut to the chip's
    // count.
    LineWiring chipLines = choices;
    chipLines.AddressLineCount = chip.AddressLineCount;
    Wiring wiring = PinWiring(chipLines, chip);
    // PinWiring has not covered the columns past the chip's lines. One of them is stated, at the
    // pin of its slot, only if it takes a line below the chip's count: with 13 address lines,
    // column 14 holding 3 is stated as A3, but column 14 holding 14 is left out.
    for (int native = chip.AddressLineCount; native < AddressLineLimit; ++native) {
        const int line = choices.AddressSource[std::size_t(native)];
        if (line < chip.AddressLineCount)
            wiring.Connect(PinOf(AddressSlotOfNativeLine(native)), CpuLine{LineKind::Address, line});
    }
    return wiring;
}

} // namespace romwire
