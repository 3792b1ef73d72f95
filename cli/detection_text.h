// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// romwire-cli's words for why detection found no wiring, and for how a
// wiring fails to turn the CPU image into the chip image.

#include "wiring_detection.h"
#include "wiring_verification.h"

#include <string>

namespace romwire::cli {

// Why detection found no wiring: plain, in lower case and without a full
// stop, to follow the program's name as it stands.
std::string DetectionFailureText(const DetectionFailure& failure);

// How remapping the CPU image through a wiring fails to give the chip
// image, worded as DetectionFailureText words its reasons.
std::string WiringMismatchText(const WiringMismatch& mismatch);

} // namespace romwire::cli
