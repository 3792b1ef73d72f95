// SPDX-License-Identifier: GPL-3.0-or-later
#include "checksum_line.h"

#include "path_text.h"
#include "quoted.h"

#include <algorithm>
#include <iostream>

namespace romwire::cli {

namespace {

// Builds one text line from an image's sums and its name, and can send it to standard error. The
// numbers get a fixed width in hex, and the name is quoted only where it could break or confuse
// the line.
constexpr char HexDigits[] = "0123456789abcdef";

// `value` as `digits` lower-case hex digits.
std::string Hex(std::uint64_t value, int digits)
{
    std::string text(std::size_t(digits), '0');
    // Fills from the right, four bits a step, so unused places keep their zeros: 0x1A2 in 4 digits
    // gives "01a2".
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[std::size_t(i)] = HexDigits[value & 0xF];
    return text;
}

std::string NameText(const std::filesystem::path& name)
{
    const std::string text = PathToUtf8(name);
    const bool control = std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, a UTF-8 byte from 0x80 up is negative and would count as a control
        // character without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
    return control || text.starts_with('"') ? Quoted(name) : text;
}

} // namespace

std::string ChecksumLine(const ImageSums& sums, const std::filesystem::path& name)
{
    std::string line = std::to_string(sums.Size) + ' ' + Hex(sums.Sum16, 4) + ' ' + Hex(sums.Crc32, 8) + ' ';
    for (const std::uint8_t byte : sums.Sha256)
        line += Hex(byte, 2);
    return line + ' ' + NameText(name);
}

void PrintChecksumLine(const ImageSums& sums, const std::filesystem::path& name)
{
    std::cerr << ChecksumLine(sums, name) << '\n';
}

} // namespace romwire::cli
