// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Two outputs that belong together, such as the images of the two chips of
// one 16-bit bus, written so that both files are replaced or neither is.

#include "image_file.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>

namespace romwire::cli {

// One of the pair: its file, what it is in messages ("the low-byte
// output"), and its bytes.
struct PairedOutput {
    std::filesystem::path Path;
    std::string Role;
    std::size_t Size = 0;
    BytePieces Pieces;
};

// Writes each output whole into a temporary file beside it, as
// ReplaceFileAtomically writes a file, and only then moves both over their
// files, the first one first, and flushes their folders (FlushFolder) so
// that the moves last as a single save's does; an existing file's
// permissions carry over, and a read-only one is refused before anything
// is written. Throws Failure when either cannot be written: neither file is
// then replaced and no temporary file is left. Should the second move fail
// after the first has been made, the Failure says that the first output was
// written and the second not.
void WriteOutputPair(const std::array<PairedOutput, 2>& outputs);

} // namespace romwire::cli
