// SPDX-License-Identifier: GPL-3.0-or-later
// What image files share on every system: their failures and their facts,
// the size check and allocation before a read, and the rule that an image is
// never empty. The file calls themselves are in
// image_file_posix.cpp and image_file_windows.cpp.

#include "image_file.h"

#include "image_file_shared.h"
#include "user_error.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace romwire {

// Serves both systems' loads and saves with the steps around their file calls. A load gets its
// buffer from RoomFor, while a save draws its bytes through NextPiece and its temporary names from
// TemporaryNames. ImageBytes either owns a vector or views a mapping, and a move hands that over
// whole, so that one object releases it.
FileReason Because(FileReason::Cause cause)
{
    FileReason reason;
    reason.Why = cause;
    return reason;
}

void LoadFailure(const std::filesystem::path& path, const FileReason& reason)
{
    throw UserError::LoadFailed(path, reason);
}

void WriteFailure(const std::filesystem::path& path, const FileReason& reason)
{
    throw UserError::WriteFailed(path, reason);
}

std::vector<std::uint8_t> RoomFor(const std::filesystem::path& path, std::uintmax_t size, std::size_t maxSize,
                                  FileKind what)
{
    if (size > maxSize) {
        FileReason reason = Because(FileReason::Cause::TooLarge);
        reason.Size = size;
        reason.Limit = maxSize;
        reason.Kind = what;
        LoadFailure(path, reason);
    }
    std::vector<std::uint8_t> bytes;
    try {
        // The cast loses nothing: size is at most maxSize here, itself a size_t.
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        LoadFailure(path, Because(FileReason::Cause::NoMemory));
    }
    return bytes;
}

std::vector<std::uint8_t> ReadImageFile(const std::filesystem::path& path, std::size_t maxSize)
{
    std::vector<std::uint8_t> bytes = ReadWholeFile(path, maxSize, FileKind::Image);
    if (bytes.empty())
        LoadFailure(path, Because(FileReason::Cause::Empty));
    return bytes;
}

ImageBytes::ImageBytes(std::vector<std::uint8_t> bytes) : held_(std::move(bytes)), view_(held_) {}

ImageBytes::~ImageBytes() { Unmap(); }

// A moved vector keeps its buffer, so the view taken over still points at the bytes; the source's
// cleared mapped_ keeps its destructor from unmapping them.
ImageBytes::ImageBytes(ImageBytes&& other) noexcept
    : held_(std::move(other.held_)), view_(std::exchange(other.view_, {})), mapped_(std::exchange(other.mapped_, false))
{
}

ImageBytes& ImageBytes::operator=(ImageBytes&& other) noexcept
{
    if (this != &other) {
        // Must come first, while view_ still has the address and length of the old mapping.
        Unmap();
        held_ = std::move(other.held_);
        view_ = std::exchange(other.view_, {});
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

std::vector<std::uint8_t> ImageBytes::TakeVector() &&
{
    // A mapping has no vector to give away, so its bytes are copied.
    if (mapped_)
        return {view_.begin(), view_.end()};
    view_ = {};
    return std::move(held_);
}

void ReplaceFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    ReplaceFileAtomically(path, bytes.size(), [bytes](std::size_t from) { return bytes.subspan(from); });
}

std::span<const std::uint8_t> NextPiece(const BytePieces& pieces, std::size_t done, std::size_t size,
                                        const std::function<void()>& discard)
{
    std::span<const std::uint8_t> piece;
    try {
        piece = pieces(done);
    } catch (...) {
        discard();
        throw;
    }
    // With size 10 and done 8, a piece of 5 is cut to 2; done must not exceed size, or the
    // difference wraps.
    return piece.first(std::min(piece.size(), size - done));
}

// A bare name such as game.bin has no parent path, so its folder is the current one.
TemporaryNames::TemporaryNames(const std::filesystem::path& target)
    : folder_(target.has_parent_path() ? target.parent_path() : std::filesystem::path(".")),
      random_(std::random_device{}())
{
}

std::filesystem::path TemporaryNames::Next()
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = ".romwire-";
    // The sizeof counts the closing null: 37 - 1 gives indexes 0 to 35.
    for (int i = 0; i < 6; ++i)
        name += Letters[random_() % (sizeof Letters - 1)];
    return folder_ / name;
}

} // namespace romwire
