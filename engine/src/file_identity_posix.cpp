// SPDX-License-Identifier: GPL-3.0-or-later
// File identities from stat(2): device and inode.

#include "file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

namespace romwire {

namespace {

// Asks the system about a path or an open standard stream and reduces either answer to the same
// pair, as an inode number is unique only within its device.
FileIdentity IdentityOf(const struct stat& info)
{
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

} // namespace

std::optional<FileIdentity> IdentityOfFile(const std::filesystem::path& path)
{
    struct stat info {};
    // Follows symbolic links, so a link has its target's identity.
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return IdentityOf(info);
}

std::optional<FileIdentity> IdentityOfStream(StandardStream stream)
{
    struct stat info {};
    if (::fstat(stream == StandardStream::Input ? STDIN_FILENO : STDOUT_FILENO, &info) != 0)
        return std::nullopt;
    return IdentityOf(info);
}

} // namespace romwire
