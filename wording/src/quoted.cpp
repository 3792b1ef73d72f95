// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted.h"

#include "path_text.h"

namespace romwire {

namespace {

// Puts text between double quotes and escapes control bytes, so that a message stays on one line.
// Both Quoted overloads end in QuotedWith and differ in whether a backslash is doubled.
std::string QuotedWith(const std::string& text, bool escapeBackslash)
{
    constexpr char Hex[] = "0123456789abcdef";
    std::string quoted(1, '"');
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte from 0x80 up is negative and would pass for a control
        // byte below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
            quoted += "\\n";
        else if (c == '\r')
            quoted += "\\r";
        else if (c == '\t')
            quoted += "\\t";
        else if (byte < 0x20 || byte == 0x7F)
            quoted += {'\\', 'x', Hex[byte >> 4], Hex[byte & 0xF]};
        else if (c == '"' || (c == '\\' && escapeBackslash))
            quoted += {'\\', c};
        else
            quoted += c;
    }
    quoted += '"';
    return quoted;
}

} // namespace

std::string Quoted(const std::string& text) { return QuotedWith(text, true); }

std::string Quoted(const std::filesystem::path& path)
{
#ifdef _WIN32
    // Backslashes separate folders here, and doubling them would garble the path.
    return QuotedWith(PathToUtf8(path), false);
#else
    return QuotedWith(PathToUtf8(path), true);
#endif
}

} // namespace romwire
