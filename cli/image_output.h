// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Images written as raw bytes or as a load file (Intel HEX, S-record), in
// the format that the output's name or --output-format gives.

#include "image_file.h"
#include "load_file.h"

#include <cstddef>
#include <filesystem>
#include <optional>

namespace romwire::cli {

// How images are written.
struct OutputFormats {
    std::optional<LoadFormat> Forced; // --output-format; none: by the output's name
    std::size_t RecordSize = 16;      // --record-size: data bytes a load file's record
};

// The format of `output`: Forced, else Intel HEX for a name ending in
// ".hex", S-record for ".s19", ".s28", ".s37", ".srec" or ".mot" (in either
// case), raw bytes for any other name and for standard output. Throws a
// usage Failure when RecordSize is more than that format's records hold.
LoadFormat OutputFormatOf(const OutputFormats& formats, const std::filesystem::path& output);

// Writes the image of `size` bytes that `pieces` gives as WriteOutput does,
// atomically, in OutputFormatOf(formats, output).
void WriteImageOutput(const std::filesystem::path& output, const OutputFormats& formats, std::size_t size,
                      const BytePieces& pieces);

} // namespace romwire::cli
