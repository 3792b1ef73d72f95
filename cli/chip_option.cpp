#include "chip_option.h"

#include "chip_part_number.h"

namespace romwire::cli {

namespace {

std::string PartNumbers()
{
    std::string text;
    for (const ChipProfile& chip : ChipCatalogue) {
        text += text.empty() ? "" : &chip == &ChipCatalogue.back() ? " or " : ", ";
        text += PartNumber(chip);
    }
    return text;
}

} // namespace

void ChipOption::AddTo(CLI::App& command, const std::string& help, bool required)
{
    command.add_option("--chip", partNumber_, help + " (" + PartNumbers() + ")")
        ->type_name("PART")
        ->required(required)
        ->check(
            [](const std::string& text) {
                return FindChipByPartNumber(text) ? std::string() : "expected " + PartNumbers() + ", found \"" + text + "\"";
            },
            "");
}

std::optional<ChipProfile> ChipOption::Chip() const
{
    if (partNumber_.empty())
        return std::nullopt;
    return FindChipByPartNumber(partNumber_);
}

} // namespace romwire::cli
