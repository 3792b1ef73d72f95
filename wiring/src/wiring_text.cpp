// SPDX-License-Identifier: GPL-3.0-or-later
#include "wiring_text.h"

#include "pin_map.h"

#include <map>
#include <optional>
#include <utility>

namespace romwire {

namespace {

// '\r' is among them so that Trim removes what a "\r\n" line end leaves after the split at '\n'.
constexpr std::string_view Blanks = " \t\r";
// Enough digits for any pin number a person could mean, few enough for int.
constexpr std::size_t MaxPinDigits = 9;

std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    // With a first non-blank found, a last one exists too, so this search cannot fail.
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// Takes digits only: an empty text, a sign or a blank inside gives none. Leading zeros count
// towards maxDigits, and the limits in use, 2 and 9, keep the value within a 32-bit int.
std::optional<int> Decimal(std::string_view digits, std::size_t maxDigits)
{
    if (digits.empty() || digits.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "A0".."A19" or "D0" to the last of `dataLines`, exactly as the pin boxes
// write them, or "A-1", the line below A0 of a chip read in byte mode.
std::optional<CpuLine> ParseCpuLine(std::string_view text, int dataLines)
{
    // Matched as a whole, since Decimal below would refuse the minus sign.
    if (text == "A-1")
        return CpuLine{LineKind::Address, -1};
    if (text.size() < 2 || (text[0] != 'A' && text[0] != 'D'))
        return std::nullopt;
    const std::string_view digits = text.substr(1);
    // Each line has one spelling: "A0" passes, "A05" does not.
    if (digits.size() > 1 && digits[0] == '0')
        return std::nullopt;
    const std::optional<int> number = Decimal(digits, 2);
    const bool address = text[0] == 'A';
    if (!number || *number >= (address ? AddressLineLimit : dataLines))
        return std::nullopt;
    return CpuLine{address ? LineKind::Address : LineKind::Data, *number};
}

// A CPU line, or "~" right before one for a line that reaches its pin
// inverted.
std::optional<CpuLine> ParseWiredLine(std::string_view text, int dataLines)
{
    // Just one "~" comes off: in "~~A1" the second reaches ParseCpuLine, which refuses it, as it
    // does a blank after the "~".
    const bool inverted = text.starts_with('~');
    std::optional<CpuLine> line = ParseCpuLine(inverted ? text.substr(1) : text, dataLines);
    if (line)
        line->Inverted = inverted;
    return line;
}

// `text` as a line of ParseWiredLine once its letter is a capital, for "a5"
// or "~a5"; empty for any other text.
std::string CapitalLine(std::string_view text, int dataLines)
{
    const std::size_t letter = text.starts_with('~') ? 1 : 0;
    if (text.size() <= letter || (text[letter] != 'a' && text[letter] != 'd'))
        return {};
    std::string capital(text);
    capital[letter] = static_cast<char>(capital[letter] - 'a' + 'A');
    // The capital form is given only if it parses: "~a5" yields "~A5", but "data" yields an empty
    // text.
    return ParseWiredLine(capital, dataLines) ? capital : std::string();
}

} // namespace

WiringTextError::WiringTextError(Expected expected, std::string found)
    : std::runtime_error("not a wiring"), expected_(expected), found_(std::move(found))
{
}

WiringTextError WiringTextError::PinTwice(int pin, int earlierLine)
{
    WiringTextError error(Expected::PinOnce, {});
    error.pin_ = pin;
    error.earlierLine_ = earlierLine;
    return error;
}

WiringTextError WiringTextError::At(std::string_view source, int lineNumber) const
{
    // Works on a copy, so the details set by ParsePinAssignment, which knows no source or line
    // number, are kept when the place is added.
    WiringTextError error = *this;
    error.source_ = source;
    error.lineNumber_ = lineNumber;
    return error;
}

PinAssignment ParsePinAssignment(std::string_view text, int dataLines)
{
    using Expected = WiringTextError::Expected;
    const std::string_view whole = Trim(text);
    // Splits at the first "="; a second one stays in the line text and is refused there, as in
    // "12=A1=A2".
    const std::size_t equals = whole.find('=');
    if (equals == std::string_view::npos)
        throw WiringTextError(Expected::Assignment, std::string(whole));
    const std::string_view pinText = Trim(whole.substr(0, equals));
    const std::string_view lineText = Trim(whole.substr(equals + 1));
    const std::optional<int> pin = Decimal(pinText, MaxPinDigits);
    // The pin side is judged first, so "x=y" is reported for its pin and not for its line.
    if (!pin) {
        WiringTextError error(Expected::PinNumber, std::string(pinText));
        // For "a14=26" this becomes "A14", and being non-empty it lets the test below see a
        // reversed pair although "a14" itself is no line.
        error.capitalLine_ = CapitalLine(pinText, dataLines);
        // "A5=7": the two parts the wrong way round.
        if ((ParseWiredLine(pinText, dataLines) || !error.capitalLine_.empty()) && Decimal(lineText, MaxPinDigits))
            error.reversedPin_ = lineText;
        throw error;
    }
    const std::optional<CpuLine> line = ParseWiredLine(lineText, dataLines);
    if (!line) {
        WiringTextError error(Expected::CpuLine, std::string(lineText));
        error.capitalLine_ = CapitalLine(lineText, dataLines);
        error.dataLines_ = dataLines;
        throw error;
    }
    return {*pin, *line};
}

Wiring ParseWiringText(std::string_view text, std::string_view source, int dataLines)
{
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    // Left in place, the mark would count as text of the first line and make it fail to parse.
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    Wiring wiring;
    std::map<int, int> textLineOfPin;
    int lineNumber = 0;
    while (!text.empty() || lineNumber == 0) {
        // Counted before blank and comment lines are skipped, so that errors give the line's true
        // place in the text.
        ++lineNumber;
        const std::size_t end = text.find('\n');
        // Without a further '\n', end is npos and substr takes all the rest, so a last line needs
        // no line end.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);

        // The comment is cut before the trim, so that blanks ahead of the '#' go as well and a
        // line with only a comment becomes empty.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        PinAssignment assignment{};
        try {
            assignment = ParsePinAssignment(line, dataLines);
        } catch (const WiringTextError& error) {
            throw error.At(source, lineNumber);
        }
        const auto [earlier, first] = textLineOfPin.emplace(assignment.Pin, lineNumber);
        if (!first)
            throw WiringTextError::PinTwice(assignment.Pin, earlier->second).At(source, lineNumber);
        wiring.Connect(assignment.Pin, assignment.Line);
    }
    return wiring;
}

std::string FormatWiringText(const Wiring& wiring)
{
    // The leading '#' makes ParseWiringText skip this heading, which must therefore stay on one
    // line.
    std::string text = "# romwire wiring: PIN=LINE, the CPU line that reaches each package pin; pins not listed "
                       "keep their native line\n";
    for (const auto& [pin, line] : wiring.StatedPins()) {
        text += std::to_string(pin);
        text += '=';
        // An inverted line is written with its "~", the form that ParseWiredLine reads back.
        text += CpuLineText(line);
        text += '\n';
    }
    return text;
}

} // namespace romwire
