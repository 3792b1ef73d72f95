// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The search for every wiring under which a chip image differs from the
// remapped CPU image in at most a tolerated number of bytes.

#include "wiring_search.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace romwire::search {

// A wiring that fits within the tolerance, and the bytes it leaves
// unexplained.
struct NearWiring {
    LineWiring Wiring;
    std::size_t Mismatches;
};

// Every wiring within `tolerance` bytes, in the order found, up to the
// second: a second one already makes the answer ambiguous. SearchFailure
// when the work limit ran out first (LimitReached) and none fits (NoWiring).
Result<std::vector<NearWiring>, SearchFailure> FindNearWirings(const ImagePair& images, std::size_t tolerance,
                                                               std::int64_t workLimit = DefaultSearchWork);

} // namespace romwire::search
