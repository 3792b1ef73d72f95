// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lines that the images cannot tell apart, found once the search has one
// wiring that fits.

#include "searcher.h"
#include "wiring_detection.h"

namespace romwire::search {

// `first`, a wiring that fits, with the groups of lines that can change
// places, given the colours refined for finding it. Lines of different
// colours can never change places, so only pairs of one colour are tried.
FittingWiring WithLineGroups(Searcher& searcher, const Colours& cpuColours, const Colours& chipColours,
                             const LineWiring& first);

} // namespace romwire::search
