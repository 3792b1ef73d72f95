/*
 * Checks a board's wiring, stated as one CPU line per native line of a chip, and turns it into
 * either a Wiring keyed by package pin or a full set of column choices. PinWiring and ChoicesOf
 * both run CheckLines before they use a source entry, so a bad count or line ends in
 * std::out_of_range. NativeWiring makes the starting point, a wiring whose sources are those of
 * UnchangedColumns.
 */
#include "board_wiring.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace romwire {

namespace {

void CheckCount(int addressLineCount)
{
    if (addressLineCount < 0 || addressLineCount > AddressLineLimit)
        throw std::out_of_range("address line count " + std::to_string(addressLineCount) + " out of range");
}

// The count and every line that the wiring uses in range.
void CheckLines(const BoardWiring& wiring)
{
    // The count goes first, as it bounds the index into AddressSource below.
    CheckCount(wiring.AddressLineCount);
    for (int j = 0; j < wiring.AddressLineCount; ++j) {
        const int line = wiring.AddressSource[std::size_t(j)];
        if (line < 0 || line >= AddressLineLimit)
            throw std::out_of_range("address line " + std::to_string(line) + " out of range");
    }
    for (int line : wiring.DataSource)
        if (line < 0 || line >= DataLineLimit)
            throw std::out_of_range("data line " + std::to_string(line) + " out of range");
}

} // namespace

BoardWiring NativeWiring(int addressLineCount)
{
    CheckCount(addressLineCount);
    constexpr ColumnChoices Own = UnchangedColumns();
    return BoardWiring{addressLineCount, Own.Address, Own.Data};
}

Wiring PinWiring(const BoardWiring& wiring, const ChipPinout& chip)
{
    CheckLines(wiring);
    if (wiring.AddressLineCount > chip.AddressLineCount)
        throw std::out_of_range("the chip has " + std::to_string(chip.AddressLineCount) + " address lines, not "
                                + std::to_string(wiring.AddressLineCount));
    Wiring pins;
    // Position j names the chip's line and the entry its CPU line: AddressSource[3] = 5 connects
    // the pin of A3 to A5.
    for (int j = 0; j < wiring.AddressLineCount; ++j)
        pins.Connect(PinOfLine(chip, PinFunction::AddressLine, j),
                     CpuLine{LineKind::Address, wiring.AddressSource[std::size_t(j)]});
    for (int j = 0; j < DataLineLimit; ++j)
        pins.Connect(PinOfLine(chip, PinFunction::DataLine, j), CpuLine{LineKind::Data, wiring.DataSource[std::size_t(j)]});
    return pins;
}

ColumnChoices ChoicesOf(const BoardWiring& wiring)
{
    CheckLines(wiring);
    ColumnChoices choices = UnchangedColumns();
    // Only entries in use are copied: with 13 address lines, columns 13 and up keep what
    // UnchangedColumns gave them.
    std::copy_n(wiring.AddressSource.begin(), wiring.AddressLineCount, choices.Address.begin());
    choices.Data = wiring.DataSource;
    return choices;
}

} // namespace romwire
