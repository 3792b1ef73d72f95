// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Wirings with inverted lines: the search of a pair that no plain wiring
// fits, made as the plain search once the inversions are undone.

#include "wiring_search.h"

#include <optional>

namespace romwire {

// A wiring with inverted lines under which the pair's CPU image gives its
// chip image, as FindWiring gives a plain one, with the lines that can
// change places among the same pins, inverted alike. A native line is taken
// as inverted only where the numbers that a wiring carries over show that
// no plain line can reach its pin; one that they leave open, such as a line
// the image does not depend on, is taken as plain. Checked on the images
// (but not through the engine). None when no wiring with inverted lines is
// found, the inversions showing none among them.
std::optional<FittingWiring> FindInvertedWiring(const ImagePair& images);

} // namespace romwire
