// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File names as text: UTF-8 on every system, so that a name typed on the
// command line, shown in a message or kept in a test is the same bytes on
// Linux and on Windows, whose narrow conversions use the ANSI code page.

#include <filesystem>
#include <string>
#include <string_view>

namespace romwire {

// The path that the UTF-8 text `text` names. On Linux the bytes are taken as
// they are, whether or not they are valid UTF-8.
std::filesystem::path PathFromUtf8(std::string_view text);

// `path` as UTF-8 text, for messages; on Linux its bytes as they are.
std::string PathToUtf8(const std::filesystem::path& path);

#if defined(_WIN32)
// UTF-16 text from the system (arguments, its error messages) as UTF-8.
std::string Utf8FromWide(std::wstring_view text);
#endif

} // namespace romwire
