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

} // namespace romwire::cli
