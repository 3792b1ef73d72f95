// SPDX-License-Identifier: GPL-3.0-or-later
// Raw image files through POSIX calls: an open that cannot hang, a length
// known before anything is allocated, and a save that replaces the target
// whole or not at all, whose temporary file a signal that ends the process
// removes first.

#include "image_file.h"

#include "image_file_shared.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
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

// The temporary file of the save in progress, for the handler of a signal
// that ends the process to remove. One save at a time holds it; a save that
// finds it held (by another thread's) goes without.
std::atomic_flag signalSlotTaken = ATOMIC_FLAG_INIT;
char signalTemporary[PATH_MAX];
std::atomic<bool> signalTemporarySet = false;
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads the flag");

// SIGBUS: a mapped input that another program shrinks while it is read.
constexpr std::array EndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGBUS};

extern "C" void RemoveTemporaryAndEnd(int signal)
{
    if (signalTemporarySet.load(std::memory_order_acquire))
        ::unlink(signalTemporary);
    // SA_RESETHAND has given the signal its default action back: raised
    // again, it ends the process once this handler returns, and the exit
    // status tells which signal it was.
    ::raise(signal);
}

// The ending signals held back for as long as it lives, so that the
// temporary file is never there unnamed to the handler, nor named while it
// is not there.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t ending;
        ::sigemptyset(&ending);
        for (int signal : EndingSignals)
            ::sigaddset(&ending, signal);
        ::pthread_sigmask(SIG_BLOCK, &ending, &previous_);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// A save's temporary file, which the ending signals remove before
// they end the process while it lives. Signals that the program ignores or
// handles itself are left as they are.
class TemporaryFile {
public:
    TemporaryFile() : held_(!signalSlotTaken.test_and_set())
    {
        if (!held_)
            return;
        struct sigaction handler {};
        handler.sa_handler = RemoveTemporaryAndEnd;
        handler.sa_flags = SA_RESETHAND;
        ::sigemptyset(&handler.sa_mask);
        for (int signal : EndingSignals)
            ::sigaddset(&handler.sa_mask, signal);
        for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
            installed_[i] = ::sigaction(EndingSignals[i], nullptr, &previous_[i]) == 0
                         && !(previous_[i].sa_flags & SA_SIGINFO) && previous_[i].sa_handler == SIG_DFL
                         && ::sigaction(EndingSignals[i], &handler, nullptr) == 0;
        }
    }
    ~TemporaryFile()
    {
        // Removed whether or not this save holds the signal slot: another
        // save on another thread may hold it.
        Remove();
        if (!held_)
            return;
        for (std::size_t i = 0; i < EndingSignals.size(); ++i)
            if (installed_[i])
                ::sigaction(EndingSignals[i], &previous_[i], nullptr);
        signalSlotTaken.clear();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates `path`, which must not exist, for writing; the descriptor, or
    // -1 with errno.
    int Create(const std::filesystem::path& path)
    {
        int error = 0;
        int fd = -1;
        {
            const SignalsHeld held;
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            error = errno;
            if (fd >= 0) {
                path_ = path;
                Name();
            }
        }
        errno = error;
        return fd;
    }

    // Renames the file to `target`; 0, or the errno of a failure, after
    // which the file is still there.
    int RenameTo(const std::filesystem::path& target)
    {
        const SignalsHeld held;
        if (::rename(path_.c_str(), target.c_str()) != 0)
            return errno;
        Forget();
        return 0;
    }

    // Removes the file, if it is still there.
    void Remove()
    {
        const SignalsHeld held;
        if (!path_.empty())
            ::unlink(path_.c_str());
        Forget();
    }

    const std::filesystem::path& Path() const { return path_; }

private:
    // Names the file to the signal handler, which takes names that fit a
    // path's longest; a longer one could not have been created.
    void Name()
    {
        const std::string& name = path_.native();
        if (!held_ || name.size() >= sizeof signalTemporary)
            return;
        std::memcpy(signalTemporary, name.c_str(), name.size() + 1);
        signalTemporarySet.store(true, std::memory_order_release);
    }

    void Forget()
    {
        if (held_)
            signalTemporarySet.store(false, std::memory_order_release);
        path_.clear();
    }

    bool held_;
    std::array<bool, EndingSignals.size()> installed_ {};
    std::array<struct sigaction, EndingSignals.size()> previous_ {};
    std::filesystem::path path_;
};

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

    TemporaryFile temporary;
    TemporaryNames names(path);
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        fd = temporary.Create(names.Next());
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int error = errno;
        WriteFailure(path, error == ENOENT ? Because(FileReason::Cause::FolderMissing) : SystemError(error));
    }

    Descriptor file(fd);
    // The temporary file goes with `temporary`, on every way out.
    auto discard = [&] { file.Close(); };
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
    if (const int error = file.Close(); error != 0)
        WriteFailure(path, SystemError(error));
    const std::filesystem::path folder = temporary.Path().parent_path();
    if (const int error = temporary.RenameTo(path); error != 0)
        WriteFailure(path, SystemError(error));
    // Make the rename itself durable; the file is already complete, so a
    // failure here is no reason to report the save as failed.
    FlushFolder(folder);
}

void FlushFolder(const std::filesystem::path& folder) noexcept
{
    const char* name = folder.empty() ? "." : folder.c_str();
    Descriptor directory(::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() >= 0)
        ::fsync(directory.Get());
}

} // namespace romwire
