// SPDX-License-Identifier: GPL-3.0-or-later
#include "number_option.h"

#include "diagnostics.h"

namespace romwire::cli {

std::optional<std::uint64_t> ParseNumber(const std::string& text, std::uint64_t max)
{
    // A bare "0x" is too short to count as hexadecimal; it is read as decimal and refused at the
    // "x".
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    if (digits.empty())
        return std::nullopt;
    const std::uint64_t base = hex ? 16 : 10;
    std::uint64_t value = 0;
    for (char c : digits) {
        // Signs, blanks and, in decimal, letters give -1, which refuses the whole text.
        const int digit = c >= '0' && c <= '9'        ? c - '0'
                        : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                      : -1;
        // The test comes before the multiplication, so the value cannot overflow. With a max of
        // 255, "256" fails at its last digit: 25 is more than (255 - 6) / 10 = 24. Checking the
        // digit against max first keeps that subtraction from wrapping.
        if (digit < 0 || std::uint64_t(digit) > max || value > (max - std::uint64_t(digit)) / base)
            return std::nullopt;
        value = value * base + std::uint64_t(digit);
    }
    return value;
}

// The option keeps its text, so an empty `into` still tells that it was not given.
CLI::Option* AddByteOption(CLI::App& command, const std::string& name, std::string& into, const std::string& help)
{
    return command.add_option(name, into, help)
        ->type_name("BYTE")
        ->check(
            [](const std::string& text) {
                return ParseNumber(text, 255) ? std::string()
                                              : "expected a byte, 0 to 255 or 0x00 to 0xFF, found " + Quoted(text);
            },
            "");
}

} // namespace romwire::cli
