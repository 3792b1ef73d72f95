#include "chip_sizes.h"

#include "chip_catalogue.h"

namespace romwire::cli {

std::string ChipSizesText()
{
    std::string text;
    for (const ChipProfile& chip : ChipCatalogue) {
        text += text.empty() ? "" : &chip == &ChipCatalogue.back() ? " or " : ", ";
        text += std::to_string(chip.Capacity);
    }
    return text + " bytes";
}

} // namespace romwire::cli
