#pragma once

// What each system's image file calls share: their failures worded alike,
// room for what a read takes, and names for a save's temporary file.

#include "remap_error.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <random>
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

// Names for the temporary file of a save to `target`: ".<name>.<n>.tmp" in
// its folder, where a rename can replace the target, with a new random n for
// each try.
class TemporaryNames {
public:
    explicit TemporaryNames(const std::filesystem::path& target);
    std::filesystem::path Next();

private:
    std::filesystem::path folder_;
    std::filesystem::path name_;
    std::mt19937 random_;
};

} // namespace romwire
