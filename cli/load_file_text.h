// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How romwire-cli words what is wrong with a load file: `FILE:LINE: reason`,
// as compilers name a line, for every refusal of one.

#include "load_file.h"

#include <string>

namespace romwire::cli {

// The refusal of the load file that `file` names (as InputName gives it), in
// `format`, for `problem`; `holder` is what holds the image's most bytes
// ("the 27C256"), empty where that is the most of any image.
std::string LoadProblemText(const std::string& file, LoadFormat format, const LoadProblem& problem,
                            const std::string& holder);

} // namespace romwire::cli
