// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The text form of a wiring, shared by wiring files and the command line:
// "PIN=LINE", such as "12=A1" or "27=~A14" for a line that arrives
// inverted, one pin per line.

#include "wiring.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace romwire {

struct PinAssignment {
    int Pin;
    CpuLine Line;
};

// Text that is not a wiring: where, what was expected and what was found.
// The front ends word it; what() is a short developer's text only.
class WiringTextError : public std::runtime_error {
public:
    enum class Expected {
        Assignment, // PIN=LINE: no "=" in Found
        PinNumber,  // a pin number before "=": Found is not one
        CpuLine,    // a CPU line after "=": Found is not one
        PinOnce,    // each pin once: Pin is already wired on EarlierLine
    };

    WiringTextError(Expected expected, std::string found);
    // A pin stated on two lines of a wiring text.
    static WiringTextError PinTwice(int pin, int earlierLine);
    // The same error at line `lineNumber` of the wiring text `source`.
    WiringTextError At(std::string_view source, int lineNumber) const;

    Expected What() const noexcept { return expected_; }
    // The text where the part was expected, as it stands in the input.
    const std::string& Found() const noexcept { return found_; }
    // For a pair the wrong way round, such as "A5=7", the text after "="
    // ("7"); empty otherwise.
    const std::string& ReversedPin() const noexcept { return reversedPin_; }
    // For a CPU line written in lower case, such as "a14" in "26=a14" or in
    // "a14=26", the line in capitals ("A14"); empty otherwise.
    const std::string& CapitalLine() const noexcept { return capitalLine_; }
    int Pin() const noexcept { return pin_; }
    // How many data lines the text could name (8, or 16 on a 16-bit bus).
    int DataLines() const noexcept { return dataLines_; }
    int EarlierLine() const noexcept { return earlierLine_; }
    // Where: the wiring text's source and line number; empty and 0 for a
    // single PIN=LINE.
    const std::string& Source() const noexcept { return source_; }
    int LineNumber() const noexcept { return lineNumber_; }

private:
    friend PinAssignment ParsePinAssignment(std::string_view text, int dataLines);

    Expected expected_;
    std::string found_;
    std::string reversedPin_;
    std::string capitalLine_;
    int pin_ = 0;
    int earlierLine_ = 0;
    int dataLines_ = PinoutDataLineCapacity;
    std::string source_;
    int lineNumber_ = 0;
};

// Parses "PIN=LINE" with optional blanks around the parts: PIN is a decimal
// pin number (leading zeros allowed, as the window labels pins "01".."32"),
// LINE one of "A0".."A19" or "D0".."D7" as written in the pin boxes, or
// one of them right after "~" ("~A14", no blank between) for a line that
// reaches the pin inverted. Pin
// numbers outside the package are left for WiringErrors to name; a line in
// lower case ("a5") is no line. Throws WiringTextError with what was
// expected and what was found, for a reversed pair such as "A5=7" the text
// of its pin, and for a line in lower case the line in capitals. A chip on a
// 16-bit bus takes data lines up to D15: `dataLines` 16.
PinAssignment ParsePinAssignment(std::string_view text, int dataLines = PinoutDataLineCapacity);

// Parses a wiring file: one PIN=LINE a line; blank lines and '#' to the end
// of a line are ignored; "\r\n" line ends and a UTF-8 byte-order mark at the
// start, as some editors save them, are accepted. A pin may be given once.
// Throws WiringTextError with `source` and the line number; `source` is the
// file's name in UTF-8, or empty for a text read from standard input.
// `dataLines` as ParsePinAssignment takes it.
Wiring ParseWiringText(std::string_view text, std::string_view source, int dataLines = PinoutDataLineCapacity);

// Text that ParseWiringText reads back as `wiring`: a comment line, then one
// line per stated pin in ascending pin order.
std::string FormatWiringText(const Wiring& wiring);

} // namespace romwire
