// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What each system's image file calls share: their failures with their
// facts, room for what a read takes, and names for a save's temporary file.

#include "user_error.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace romwire {

// The reason for a failure of `cause` with no further facts.
FileReason Because(FileReason::Cause cause);

// Throws UserError::LoadFailed(path, reason).
[[noreturn]] void LoadFailure(const std::filesystem::path& path, const FileReason& reason);

// Throws UserError::WriteFailed(path, reason).
[[noreturn]] void WriteFailure(const std::filesystem::path& path, const FileReason& reason);

// Room for the `size` bytes of the file at `path`, before any is read; a
// LoadFailed when size is over maxSize (TooLarge, with the size, the limit
// and `what`) or when the memory cannot be had (NoMemory).
std::vector<std::uint8_t> RoomFor(const std::filesystem::path& path, std::uintmax_t size, std::size_t maxSize,
                                  FileKind what);

// The next piece of a save, cut to what is left of its `size` bytes after
// `done`; when `pieces` throws, `discard` (which closes and removes the
// temporary file) runs before the exception is passed on.
std::span<const std::uint8_t> NextPiece(const BytePieces& pieces, std::size_t done, std::size_t size,
                                        const std::function<void()>& discard);

// Names for the temporary file of a save to `target`: ".romwire-XXXXXX" in
// its folder, where a rename can replace the target, with six new random
// letters or digits for each try. The name's length does not depend on the
// target's, so that any name the target may have works.
class TemporaryNames {
public:
    explicit TemporaryNames(const std::filesystem::path& target);
    std::filesystem::path Next();

private:
    std::filesystem::path folder_;
    std::mt19937 random_;
};

} // namespace romwire
