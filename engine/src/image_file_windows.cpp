// SPDX-License-Identifier: GPL-3.0-or-later
// Raw image files through Win32 calls on wide names: an open that cannot
// hang, a length known before anything is allocated, and a save that
// replaces the target whole or not at all, whose temporary file a console's
// Ctrl+C, Ctrl+Break or close removes first. Handles carry no text mode, so
// the bytes are the file's.

#include "image_file.h"

#include "image_file_shared.h"

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <system_error>

#include <windows.h>

namespace romwire {

namespace {

// The system's refusal with its error code `error`.
FileReason SystemError(DWORD error)
{
    FileReason reason;
    reason.Error = std::error_code(static_cast<int>(error), std::system_category());
    return reason;
}

bool IsMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// Whether `path` is past what the file calls take: a name of more than 255
// characters, or a whole path of MAX_PATH or more. The system reports such a
// path as not found, which would tell the user something untrue.
bool IsTooLong(const std::filesystem::path& path)
{
    for (const std::filesystem::path& part : path)
        if (part.native().size() > 255)
            return true;
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(path, error);
    return !error && whole.native().size() >= MAX_PATH && !whole.native().starts_with(L"\\\\?\\");
}

// The reason for a failed open of `path` with `error`; `missing` is the
// cause to give when it is not found.
FileReason OpenReason(const std::filesystem::path& path, DWORD error, FileReason::Cause missing)
{
    if (IsTooLong(path) && (IsMissing(error) || error == ERROR_INVALID_NAME || error == ERROR_FILENAME_EXCED_RANGE))
        return SystemError(ERROR_FILENAME_EXCED_RANGE);
    return IsMissing(error) ? Because(missing) : SystemError(error);
}

// Closes a handle on every way out of a scope.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return handle_; }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Closes now and returns the error of a failed close, or 0.
    DWORD Close()
    {
        const BOOL closed = ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed ? 0 : ::GetLastError();
    }

private:
    HANDLE handle_;
};

// Opens `path` for `access`, sharing it with every other reader and writer.
// Backup semantics let a folder be opened too, so that it is refused as a
// folder rather than with "permission denied".
HANDLE OpenExisting(const std::filesystem::path& path, DWORD access)
{
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// ReadFile until n bytes or end of file; false with the error in GetLastError.
bool ReadFully(HANDLE file, std::uint8_t* into, std::size_t n, std::size_t& done)
{
    done = 0;
    while (done < n) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(n - done, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(file, into + done, chunk, &got, nullptr))
            return false;
        if (got == 0)
            break;
        done += got;
    }
    return true;
}

// The temporary file of the save in progress, for the console handler to
// remove. One save at a time holds it; a save that finds it held (by
// another thread's) goes without.
std::atomic_flag consoleSlotTaken = ATOMIC_FLAG_INIT;
wchar_t consoleTemporary[32768];
std::atomic<bool> consoleTemporarySet = false;

// Runs in a thread of its own when the console is interrupted or closed.
// The file is opened with delete sharing, so that it goes when the process
// ends even while it is still open.
BOOL WINAPI RemoveTemporaryOnEnd(DWORD)
{
    if (consoleTemporarySet.load())
        ::DeleteFileW(consoleTemporary);
    return FALSE; // the system's own handler then ends the process
}

// A save's temporary file, which a console's Ctrl+C, Ctrl+Break or close
// removes before the process ends while it lives.
class TemporaryFile {
public:
    TemporaryFile() : held_(!consoleSlotTaken.test_and_set())
    {
        installed_ = held_ && ::SetConsoleCtrlHandler(RemoveTemporaryOnEnd, TRUE);
    }
    ~TemporaryFile()
    {
        Remove();
        if (installed_)
            ::SetConsoleCtrlHandler(RemoveTemporaryOnEnd, FALSE);
        if (held_)
            consoleSlotTaken.clear();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates `path`, which must not exist, for writing with `attributes`;
    // the handle, or INVALID_HANDLE_VALUE with the error in GetLastError.
    HANDLE Create(const std::filesystem::path& path, DWORD attributes)
    {
        const HANDLE created =
            ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW, attributes, nullptr);
        if (created == INVALID_HANDLE_VALUE)
            return created;
        path_ = path;
        if (held_ && path_.native().size() < std::size(consoleTemporary)) {
            std::wmemcpy(consoleTemporary, path_.c_str(), path_.native().size() + 1);
            consoleTemporarySet.store(true);
        }
        return created;
    }

    // Moves the file over `target`, on disk when the call returns; 0, or
    // the error of a failure, after which the file is still there.
    DWORD MoveTo(const std::filesystem::path& target)
    {
        if (!::MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return ::GetLastError();
        Forget();
        return 0;
    }

    // Removes the file, if it is still there.
    void Remove()
    {
        if (!path_.empty())
            ::DeleteFileW(path_.c_str());
        Forget();
    }

private:
    void Forget()
    {
        if (held_)
            consoleTemporarySet.store(false);
        path_.clear();
    }

    bool held_;
    bool installed_ = false;
    std::filesystem::path path_;
};

} // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path, std::size_t maxSize, FileKind what)
{
    // A pipe or device under the name opens at once or not at all, and is
    // refused as not a disk file just below.
    Handle file(OpenExisting(path, GENERIC_READ));
    if (!file.IsOpen()) {
        LoadFailure(path, OpenReason(path, ::GetLastError(), FileReason::Cause::FileMissing));
    }
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK)
        LoadFailure(path, Because(FileReason::Cause::NotRegular));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.Get(), &info))
        LoadFailure(path, SystemError(::GetLastError()));
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        LoadFailure(path, Because(FileReason::Cause::IsFolder));
    const std::uintmax_t size = (std::uintmax_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    std::vector<std::uint8_t> bytes = RoomFor(path, size, maxSize, what);
    std::size_t got = 0;
    if (!ReadFully(file.Get(), bytes.data(), bytes.size(), got))
        LoadFailure(path, SystemError(::GetLastError()));
    std::uint8_t beyond = 0;
    std::size_t more = 0;
    if (!ReadFully(file.Get(), &beyond, 1, more))
        LoadFailure(path, SystemError(::GetLastError()));
    if (got != bytes.size() || more != 0)
        LoadFailure(path, Because(FileReason::Cause::ChangedWhileRead));
    return bytes;
}

namespace {

// Writes the `size` bytes of `pieces` to `file`; the system's error code of
// a failed write, or 0.
DWORD WritePieces(HANDLE file, std::size_t size, const BytePieces& pieces, const std::function<void()>& discard)
{
    std::size_t done = 0;
    std::span<const std::uint8_t> piece;
    while (done < size) {
        if (piece.empty())
            piece = NextPiece(pieces, done, size, discard);
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(piece.size(), 1u << 30));
        DWORD put = 0;
        if (!::WriteFile(file, piece.data(), chunk, &put, nullptr))
            return ::GetLastError();
        if (put == 0)
            return ERROR_DISK_FULL;
        done += put;
        piece = piece.subspan(put);
    }
    return 0;
}

} // namespace

void ImageBytes::Unmap() noexcept {}

ImageBytes MapImageFile(const std::filesystem::path& path, std::size_t maxSize)
{
    return ImageBytes(ReadImageFile(path, maxSize));
}

void ReplaceFileAtomically(const std::filesystem::path& path, std::size_t size, const BytePieces& pieces)
{
    // The attributes that the replaced file keeps, such as hidden; a
    // read-only file is the user's statement that it must stay.
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    {
        Handle existing(OpenExisting(path, FILE_READ_ATTRIBUTES));
        if (existing.IsOpen()) {
            BY_HANDLE_FILE_INFORMATION info{};
            if (::GetFileType(existing.Get()) != FILE_TYPE_DISK)
                WriteFailure(path, Because(FileReason::Cause::NotRegular));
            if (!::GetFileInformationByHandle(existing.Get(), &info))
                WriteFailure(path, SystemError(::GetLastError()));
            if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                WriteFailure(path, Because(FileReason::Cause::FolderInTheWay));
            if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                WriteFailure(path, SystemError(ERROR_ACCESS_DENIED));
            const DWORD kept = info.dwFileAttributes
                             & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE
                                | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
            if (kept != 0)
                attributes = kept;
        }
    }

    TemporaryFile temporary;
    TemporaryNames names(path);
    std::filesystem::path name;
    HANDLE created = INVALID_HANDLE_VALUE;
    DWORD error = 0;
    for (int attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
        name = names.Next();
        created = temporary.Create(name, attributes);
        error = created == INVALID_HANDLE_VALUE ? ::GetLastError() : 0;
        if (error != 0 && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    if (created == INVALID_HANDLE_VALUE)
        WriteFailure(path, OpenReason(name, error, FileReason::Cause::FolderMissing));

    // The temporary file goes with `temporary`, on every way out.
    Handle file(created);
    auto discard = [&] { file.Close(); };
    auto fail = [&](DWORD failure) {
        discard();
        WriteFailure(path, SystemError(failure));
    };
    if (const DWORD failure = WritePieces(file.Get(), size, pieces, discard); failure != 0)
        fail(failure);
    if (!::FlushFileBuffers(file.Get()))
        fail(::GetLastError());
    if (const DWORD failure = file.Close(); failure != 0)
        WriteFailure(path, SystemError(failure));
    // The temporary file's name is short: a target's name that is too long
    // shows only here.
    if (const DWORD failure = temporary.MoveTo(path); failure != 0)
        WriteFailure(path, OpenReason(path, failure, FileReason::Cause::FolderMissing));
}

// The moves of ReplaceFileAtomically are written through instead.
void FlushFolder(const std::filesystem::path&) noexcept {}

} // namespace romwire
