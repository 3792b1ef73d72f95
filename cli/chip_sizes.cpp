// SPDX-License-Identifier: GPL-3.0-or-later
#include "chip_sizes.h"

#include "chip_pinouts.h"
#include "diagnostics.h"

namespace romwire::cli {

// Lists the sizes of the 8-bit chips in table order for messages; the 16-bit table is not
// consulted.
std::string ChipSizesText()
{
    std::vector<std::string> sizes;
    for (const ChipPinout& chip : ChipPinouts)
        sizes.push_back(std::to_string(chip.Size));
    return Enumeration(sizes, "or") + " bytes";
}

} // namespace romwire::cli
