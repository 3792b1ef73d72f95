#include "chip_sizes.h"

#include "chip_pinouts.h"

namespace romwire::cli {

std::string ChipSizesText()
{
    std::string text;
    for (const ChipPinout& chip : ChipPinouts) {
        text += text.empty() ? "" : &chip == &ChipPinouts.back() ? " or " : ", ";
        text += std::to_string(chip.Size);
    }
    return text + " bytes";
}

} // namespace romwire::cli
