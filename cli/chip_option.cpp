#include "chip_option.h"

#include "diagnostics.h"

#include <vector>

namespace romwire::cli {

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

const ChipPinout* ChipOption::Chip() const
{
    if (partNumber_.empty())
        return nullptr;
    return FindPinoutByPartNumber(partNumber_);
}

std::string ChipOption::Name() const
{
    // The table spells its part numbers in capitals.
    std::string name = Chip() != nullptr ? partNumber_ : std::string();
    for (char& c : name)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return name;
}

void ChipOption::RefuseWordWide(const std::string& command) const
{
    const ChipPinout* chip = Chip();
    if (chip != nullptr && chip->DataLineCount != 8)
        throw Failure(option_ + " " + Name() + ": " + command + " takes 8-bit chips only, and the " + Name()
                          + " is a 16-bit chip",
                      ExitUsage);
}

} // namespace romwire::cli
