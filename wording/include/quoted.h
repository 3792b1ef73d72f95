// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How both programs name a file, or a text that the user gave, inside a
// message: in double quotes, so that a name that holds a newline or an
// escape character can neither split the message nor drive the terminal.

#include <filesystem>
#include <string>

namespace romwire {

// `text` in double quotes, with the bytes inside that would make the quoting
// ambiguous or unreadable written as escapes: "\n", "\r" and "\t"; any other
// control character (0x00 to 0x1F, 0x7F) as "\x" and two lower-case hex
// digits, such as "\x1b" for ESC; '"' as "\"" and '\' as "\\". Every other
// byte, UTF-8 included, stays as it is.
std::string Quoted(const std::string& text);

// The UTF-8 name of `path`, quoted as above; on Windows, where '\' separates
// folders and no file name holds a control character or '"', a backslash
// stays as it is.
std::string Quoted(const std::filesystem::path& path);

} // namespace romwire
