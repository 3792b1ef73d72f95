// SPDX-License-Identifier: GPL-3.0-or-later
#include "chip_option.h"

#include "diagnostics.h"

#include <vector>

namespace romwire::cli {

// Offers the chip table's part numbers as a command option and resolves the text given to a table
// entry. AddTo must run before AddByteModeTo, whose help text takes in the option name stored
// there. Both bind members that the parser fills, so the object has to outlive the parse. The
// queries look the text up on each call, and Chip is where byte mode is applied.
std::string PartNumbersText()
{
    std::vector<std::string> names;
    for (const ChipPinout& chip : ChipPinouts)
        names.emplace_back(PinoutName(chip));
    for (const ChipPinout& chip : WordChipPinouts)
        names.emplace_back(PinoutName(chip));
    return Enumeration(names, "or");
}

void ChipOption::AddTo(CLI::App& command, const std::string& name, const std::string& help, bool required)
{
    option_ = name;
    command.add_option(name, partNumber_, help)
        ->type_name("PART")
        ->required(required)
        ->check(
            [](const std::string& text) {
                return FindPinoutByPartNumber(text) ? std::string()
                                                    : "expected " + PartNumbersText() + " (or a 27C name of the "
                                                          "same pinout, such as 27C256), found " + Quoted(text);
            },
            "");
}

void ChipOption::AddByteModeTo(CLI::App& command)
{
    command.add_flag("--byte-mode", byteMode_,
                     "Read the chip of " + option_ + " in byte mode, as an 8-bit chip whose lowest address line A-1 "
                     "is on the pin of D15/A-1 (the 27C400, 27C800 and 27C160 have a BYTE pin)");
}

const ChipPinout* ChipOption::Chip() const
{
    const ChipPinout* chip = partNumber_.empty() ? nullptr : FindPinoutByPartNumber(partNumber_);
    if (!byteMode_)
        return chip;
    // Must come before the lookup below, which dereferences the chip.
    if (chip == nullptr)
        throw Failure("--byte-mode reads a chip with a BYTE pin as an 8-bit chip, so it needs " + option_ + " PART",
                      ExitUsage);
    const ChipPinout* bytes = FindByteModePinout(*chip);
    if (bytes == nullptr)
        throw Failure("--byte-mode: the " + Name() + " has no BYTE pin, so it has no byte mode; the 27C400, 27C800 "
                      "and 27C160 have one",
                      ExitUsage);
    return bytes;
}

// Goes by the part number alone and ignores byte mode, so Chip can use it in its own error message
// without calling itself again.
std::string ChipOption::Name() const
{
    // The table spells its part numbers in capitals.
    std::string name = FindPinoutByPartNumber(partNumber_) != nullptr ? partNumber_ : std::string();
    // Changes only a to z, whatever the locale: "27c256" becomes "27C256".
    for (char& c : name)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return name;
}

void ChipOption::RefuseWordWide(const std::string& command) const
{
    const ChipPinout* chip = Chip();
    // Chip has already applied byte mode, so a 16-bit part read with --byte-mode passes as an
    // 8-bit chip.
    if (chip != nullptr && chip->DataLineCount != 8)
        throw Failure(option_ + " " + Name() + ": " + command + " takes 8-bit chips only, and the " + Name()
                          + " is a 16-bit chip",
                      ExitUsage);
}

} // namespace romwire::cli
