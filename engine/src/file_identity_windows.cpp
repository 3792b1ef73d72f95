// SPDX-License-Identifier: GPL-3.0-or-later
// File identities from Win32: the volume's serial number and the file index.

#include "file_identity.h"

#include <io.h>
#include <stdio.h>
#include <windows.h>

namespace romwire {

namespace {

std::optional<FileIdentity> IdentityOfHandle(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info {};
    if (handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) != FILE_TYPE_DISK
        || !::GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    return FileIdentity {info.dwVolumeSerialNumber,
                         (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

} // namespace

std::optional<FileIdentity> IdentityOfFile(const std::filesystem::path& path)
{
    // No access asked for, and every sharing allowed: looking at a file
    // must not fail because another program has it open.
    const HANDLE handle = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<FileIdentity> identity = IdentityOfHandle(handle);
    ::CloseHandle(handle);
    return identity;
}

std::optional<FileIdentity> IdentityOfStream(StandardStream stream)
{
    const int fd = stream == StandardStream::Input ? _fileno(stdin) : _fileno(stdout);
    return IdentityOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
}

} // namespace romwire
