#pragma once

// The failures of image files, worded alike by each system's file calls.

#include "remap_error.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace romwire {

// Throws LoadError(path, reason).
[[noreturn]] void LoadFailure(const std::filesystem::path& path, const std::string& reason);

// Throws RemapError (WriteFailed): "Cannot save "<path>": <reason>."
[[noreturn]] void WriteFailure(const std::filesystem::path& path, const std::string& reason);

// Room for the `size` bytes of the file at `path`, before any is read; a
// LoadError when size is over maxSize ("the file is 20000000 bytes long, and
// no image over 16777216 bytes can be loaded", with `what` for "image") or
// when the memory cannot be had.
std::vector<std::uint8_t> RoomFor(const std::filesystem::path& path, std::uintmax_t size, std::size_t maxSize,
                                  std::string_view what);

} // namespace romwire
