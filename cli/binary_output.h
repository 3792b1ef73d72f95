// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Images written to standard output: refused when it is a terminal, where
// the bytes would be unreadable and could drive the terminal, as
// compressors refuse.

#include <filesystem>

namespace romwire::cli {

// Throws a usage Failure when `output` is "-" and standard output is a
// terminal, with the hint to give -o FILE or to send standard output into a
// pipe. Nothing else is checked, so a command calls it before reading.
void CheckBinaryOutput(const std::filesystem::path& output);

} // namespace romwire::cli
