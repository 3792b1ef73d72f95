// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which file a name or an open standard stream reaches, so that an output
// can be refused when it would replace a file that the run reads, whatever
// path, link or redirection leads to it.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace romwire {

// A file as the system knows it: two equal identities are one file.
struct FileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Index = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file that `path` reaches, following symbolic links;
// none when nothing is there or it cannot be looked at. One system call.
std::optional<FileIdentity> IdentityOfFile(const std::filesystem::path& path);

enum class StandardStream { Input, Output };

// The identity of the file open as standard input or output; none when the
// stream is closed, or on Windows when it is a console or a pipe.
std::optional<FileIdentity> IdentityOfStream(StandardStream stream);

} // namespace romwire
