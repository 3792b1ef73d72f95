#include "chip_option.h"

namespace romwire::cli {

std::string PartNumbersText()
{
    std::string text;
    for (const ChipPinout& chip : ChipPinouts) {
        text += text.empty() ? "" : &chip == &ChipPinouts.back() ? " or " : ", ";
        text += PinoutName(chip);
    }
    return text;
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
                                                          "same pinout, such as 27C256), found \"" + text + "\"";
            },
            "");
}

const ChipPinout* ChipOption::Chip() const
{
    if (partNumber_.empty())
        return nullptr;
    return FindPinoutByPartNumber(partNumber_);
}

} // namespace romwire::cli
