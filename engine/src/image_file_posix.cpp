// Raw image files through POSIX calls: an open that cannot hang, a length
// known before anything is allocated, and a save that replaces the target
// whole or not at all.

#include "image_file.h"

#include "image_file_shared.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace romwire {

namespace {

// Closes a descriptor on every way out of a scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now and returns the errno of a failed close, or 0.
    int Close()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// The system's refusal with errno value `error`.
FileReason SystemError(int error)
{
    FileReason reason;
    reason.Error = std::error_code(error, std::generic_category());
    return reason;
}

// read(2) until n bytes or end of file; returns the count, or -1 with errno.
ssize_t ReadFully(int fd, std::uint8_t* into, std::size_t n)
{
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::read(fd, into + done, n - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

} // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path, std::size_t maxSize, FileKind what)
{
    // Non-blocking, so that a FIFO or device slipped in under the name cannot
    // hang the open; it is refused as not regular just below.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        const int error = errno;
        LoadFailure(path, error == ENOENT ? Because(FileReason::Cause::FileMissing) : SystemError(error));
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        LoadFailure(path, SystemError(errno));
    if (S_ISDIR(info.st_mode))
        LoadFailure(path, Because(FileReason::Cause::IsFolder));
    if (!S_ISREG(info.st_mode))
        LoadFailure(path, Because(FileReason::Cause::NotRegular));
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    std::vector<std::uint8_t> bytes = RoomFor(path, size, maxSize, what);
    const ssize_t got = ReadFully(file.Get(), bytes.data(), bytes.size());
    if (got < 0)
        LoadFailure(path, SystemError(errno));
    std::uint8_t beyond = 0;
    const ssize_t more = ReadFully(file.Get(), &beyond, 1);
    if (more < 0)
        LoadFailure(path, SystemError(errno));
    if (static_cast<std::size_t>(got) != bytes.size() || more != 0) {
        // Files that the kernel makes up as they are read (/proc, /sys)
        // report a length of 0 or a page, and take no room on disk.
        if (info.st_blocks == 0 && (size == 0 || std::size_t(got) < bytes.size()))
            LoadFailure(path, Because(FileReason::Cause::MadeUpWhileRead));
        LoadFailure(path, Because(FileReason::Cause::ChangedWhileRead));
    }
    return bytes;
}

void ImageBytes::Unmap() noexcept
{
    if (mapped_)
        ::munmap(const_cast<std::uint8_t*>(view_.data()), view_.size());
    mapped_ = false;
    view_ = {};
}

ImageBytes MapImageFile(const std::filesystem::path& path, std::size_t maxSize)
{
#if defined(MADV_POPULATE_READ)
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    // Only a regular file on disk of an image's length; the kernel makes up
    // files of no blocks as they are read.
    if (file.Get() >= 0 && ::fstat(file.Get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0
        && std::uintmax_t(info.st_size) <= maxSize && info.st_blocks > 0) {
        const auto size = static_cast<std::size_t>(info.st_size);
        void* block = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.Get(), 0);
        // Every page read in now, so that a failed read is an error here
        // and not a signal later.
        if (block != MAP_FAILED && ::madvise(block, size, MADV_POPULATE_READ) == 0) {
            ImageBytes image;
            image.view_ = {static_cast<const std::uint8_t*>(block), size};
            image.mapped_ = true;
            return image;
        }
        if (block != MAP_FAILED)
            ::munmap(block, size);
    }
#endif
    // Everything else, and every failure, as a read.
    return ImageBytes(ReadImageFile(path, maxSize));
}

void ReplaceFileAtomically(const std::filesystem::path& path, std::size_t size, const BytePieces& pieces)
{
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        WriteFailure(path, Because(FileReason::Cause::FolderInTheWay));
    if (exists && !S_ISREG(existing.st_mode))
        WriteFailure(path, Because(FileReason::Cause::NotRegular));
    // A write-protected file is the user's statement that it must stay.
    if (exists && ::access(path.c_str(), W_OK) != 0)
        WriteFailure(path, SystemError(errno));

    TemporaryNames names(path);
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = names.Next();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int error = errno;
        WriteFailure(path, error == ENOENT ? Because(FileReason::Cause::FolderMissing) : SystemError(error));
    }

    Descriptor file(fd);
    auto discard = [&] {
        file.Close();
        ::unlink(temporary.c_str());
    };
    auto fail = [&](int error) {
        discard();
        WriteFailure(path, SystemError(error));
    };
    if (exists && ::fchmod(file.Get(), existing.st_mode & 07777) != 0)
        fail(errno);
    std::size_t done = 0;
    std::span<const std::uint8_t> piece;
    while (done < size) {
        if (piece.empty())
            piece = NextPiece(pieces, done, size, discard);
        const ssize_t put = ::write(file.Get(), piece.data(), piece.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            fail(errno);
        if (put == 0)
            fail(ENOSPC);
        done += static_cast<std::size_t>(put);
        piece = piece.subspan(static_cast<std::size_t>(put));
    }
    if (::fsync(file.Get()) != 0)
        fail(errno);
    if (const int error = file.Close(); error != 0) {
        ::unlink(temporary.c_str());
        WriteFailure(path, SystemError(error));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        WriteFailure(path, SystemError(error));
    }
    // Make the rename itself durable; the file is already complete, so a
    // failure here is no reason to report the save as failed.
    Descriptor directory(::open(temporary.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() >= 0)
        ::fsync(directory.Get());
}

} // namespace romwire
