// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every message that the window's boxes show for a failure, worded from the
// failure's facts.

#include "chip_pinouts.h"
#include "user_error.h"
#include "wiring_rules.h"
#include "wiring_text.h"

#include <QString>

#include <filesystem>
#include <vector>

namespace romwire {

// The engine's failure as the window says it: "Cannot load "<path>":
// <reason>.", "Cannot save "<path>": <reason>.", "No image is loaded.", and
// for a pin setup that does not fit its image what moves where and what to
// do about it.
QString FailureMessage(const UserError& error);

// A failed save of an image or a wiring file: the failure and that nothing
// was saved.
QString SaveFailureMessage(const UserError& error);

// A wiring file that could not be read, or whose text is no wiring; the
// boxes keep their picks.
QString WiringFileFailureMessage(const UserError& error);
QString WiringFileFailureMessage(const WiringTextError& error);

// The wiring file at `path` states pins that the chip does not allow.
QString WiringDoesNotFitMessage(const std::filesystem::path& path, const ChipPinout& chip,
                                const std::vector<WiringError>& errors);

// The wiring file at `path` takes lines inverted on some pins, which the
// boxes cannot show: each such pin with its line.
QString InvertedLinesMessage(const std::filesystem::path& path, const Wiring& wiring);

// What "Save" would burn holds pins that no wiring file for the chip can
// state.
QString WiringCannotBeSavedMessage(const ChipPinout& chip, const std::vector<WiringError>& errors);

// The output image could not be built for lack of memory.
QString OutOfMemoryOnSaveMessage();

// `chosen` is the file of the image that is open, opened as `opened`: saving
// there would lose the image.
QString SaveOntoOpenImageMessage(const std::filesystem::path& chosen, const std::filesystem::path& opened);

} // namespace romwire
