// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Wiring files as the window and romwire-cli read and write them.

#include "wiring.h"

#include <cstddef>
#include <filesystem>

namespace romwire {

// A wiring file states at most a few dozen short lines; anything far larger
// is some other file given by mistake.
inline constexpr std::size_t MaxWiringFileSize = 64 * 1024;

// Reads and parses the wiring file at `path`. The open cannot hang, whatever
// the name leads to. Throws UserError (LoadFailed) with the path and the
// reason when the file cannot be read (missing, a folder or other
// non-regular file, unreadable, over MaxWiringFileSize), and
// WiringTextError with the path as its source and the line number when its
// text is no wiring.
// `dataLines` as ParsePinAssignment takes it.
Wiring ReadWiringFile(const std::filesystem::path& path, int dataLines = PinoutDataLineCapacity);

// Replaces the file at `path` as a whole with the wiring's text
// (FormatWiringText) through ReplaceFileAtomically: a file that was there is
// either replaced or untouched. Throws UserError (WriteFailed) with
// the path and the reason.
void WriteWiringFile(const std::filesystem::path& path, const Wiring& wiring);

} // namespace romwire
