// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace romwire::cli {

// "2048, 4096, ... or 1048576 bytes": the sizes that give a chip, for
// messages about an image of another size.
std::string ChipSizesText();

} // namespace romwire::cli
