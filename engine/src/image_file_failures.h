#pragma once

// The failures of image files, worded alike by each system's file calls.

#include "remap_error.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace romwire {

// Throws LoadError(path, reason).
[[noreturn]] void LoadFailure(const std::filesystem::path& path, const std::string& reason);

// Throws RemapError (WriteFailed): "Cannot save "<path>": <reason>."
[[noreturn]] void WriteFailure(const std::filesystem::path& path, const std::string& reason);

// "the file is 20000000 bytes long, and no image over 16777216 bytes can be
// loaded", for a file of `size` bytes where at most maxSize are taken.
std::string TooLargeReason(std::uintmax_t size, std::size_t maxSize, std::string_view what);

} // namespace romwire
