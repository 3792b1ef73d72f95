// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The line that names an image by its sums, as `sum` prints it for each
// input and `--verbose` for each output written.

#include "image_sums.h"

#include <filesystem>
#include <string>

namespace romwire::cli {

// "SIZE SUM16 CRC32 SHA256 NAME": the size in decimal, then the 16-bit sum
// as 4, CRC32 as 8 and SHA-256 as 64 lower-case hex digits, each field after
// one blank, and no line end. NAME is `name` as given, blanks included, so
// that it is the rest of the line; a name that holds a control character
// (a newline, a tab) or starts with '"' is quoted as messages quote it, so
// that every image takes one line and a quoted name cannot pass for another.
std::string ChecksumLine(const ImageSums& sums, const std::filesystem::path& name);

// Writes ChecksumLine and a line end to standard error, without the
// program's name before it, so that it reads as `sum` prints it.
void PrintChecksumLine(const ImageSums& sums, const std::filesystem::path& name);

} // namespace romwire::cli
