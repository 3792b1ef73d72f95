// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Raw image files: no header or trailer, the byte at file offset n is the
// byte at address n.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

namespace romwire {

enum class FileKind;

// The largest image that is read. No chip is over 1 MiB, but an image of
// any size is loaded with a warning; 16 MiB keeps the window's bit tables,
// 112 bytes per image byte, under 2 GiB, so that a file chosen by mistake
// (a disk image, say) is refused at once instead of filling the memory.
inline constexpr std::int32_t MaxImageSize = 16 * 1024 * 1024;

// Reads the whole regular file at `path`, which must hold at most maxSize
// bytes; an empty file gives no bytes. `what` is the kind of file, a fact of
// the failure for one that is too large. The open cannot hang, whatever the
// name leads to. Throws UserError (LoadFailed) with the file and the reason:
// missing, a folder or other non-regular file, unreadable, too large
// (checked before anything is allocated for it), out of memory, or changed
// in length while it was read.
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path, std::size_t maxSize, FileKind what);

// ReadWholeFile for an image, which must hold 1 to maxSize bytes (Empty).
std::vector<std::uint8_t> ReadImageFile(const std::filesystem::path& path, std::size_t maxSize);

// An image's bytes, held in memory or, on POSIX systems, mapped from its
// file, which then must not shrink while they are read.
class ImageBytes {
public:
    ImageBytes() = default;
    explicit ImageBytes(std::vector<std::uint8_t> bytes);
    ~ImageBytes();
    ImageBytes(ImageBytes&& other) noexcept;
    ImageBytes& operator=(ImageBytes&& other) noexcept;

    std::span<const std::uint8_t> Bytes() const { return view_; }

    // The bytes as a vector of their own: moved out when held, copied when
    // mapped. Throws std::bad_alloc.
    std::vector<std::uint8_t> TakeVector() &&;

private:
    friend ImageBytes MapImageFile(const std::filesystem::path& path, std::size_t maxSize);
    void Unmap() noexcept;

    std::vector<std::uint8_t> held_;
    std::span<const std::uint8_t> view_;
    bool mapped_ = false;
};

// ReadImageFile without a copy: the file's bytes mapped read-only where
// that can be done, else read as ReadImageFile reads them, with its
// failures.
ImageBytes MapImageFile(const std::filesystem::path& path, std::size_t maxSize);

// Replaces the file at `path` as a whole with `bytes`: writes a temporary
// file in the same folder, flushes it to disk and renames it over the target.
// An existing target keeps its permissions (on Windows its attributes, such
// as hidden; a read-only one is refused). Throws UserError (WriteFailed)
// with the path and the reason; then the target is untouched and no
// temporary file is left behind.
void ReplaceFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The bytes of a save in order: called with the offset of the next byte, a
// run of one or more bytes from there on, valid until the next call.
using BytePieces = std::function<std::span<const std::uint8_t>(std::size_t from)>;

// ReplaceFileAtomically for `size` bytes that `pieces` gives, so that they
// need not be in memory all at once. What `pieces` throws is passed on,
// with the target untouched and no temporary file left behind.
void ReplaceFileAtomically(const std::filesystem::path& path, std::size_t size, const BytePieces& pieces);

// Makes the renames into `folder` (empty: the current folder) durable, as
// ReplaceFileAtomically does after its own: on POSIX systems the folder is
// flushed to disk. Windows has no such flush: there nothing is done. A failure is not reported:
// the files renamed are whole either way.
void FlushFolder(const std::filesystem::path& folder) noexcept;

} // namespace romwire
