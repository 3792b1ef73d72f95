#pragma once

// The text form of a wiring, shared by wiring files and the command line:
// "PIN=LINE", such as "12=A1", one pin per line.

#include "wiring.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace romwire {

struct PinAssignment {
    int Pin;
    CpuLine Line;
};

// Text that is not a wiring. The message is complete: where, what was
// expected and what was found.
class WiringTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses "PIN=LINE" with optional blanks around the parts: PIN is a decimal
// pin number (leading zeros allowed, as the window labels pins "01".."32"),
// LINE one of "A0".."A19" or "D0".."D7" as written in the pin boxes. Pin
// numbers outside the package are left for WiringErrors to name. Throws
// WiringTextError saying what was expected and what was found, and for a
// reversed pair such as "A5=7" the pair the right way round.
PinAssignment ParsePinAssignment(std::string_view text);

// Parses a wiring file: one PIN=LINE a line; blank lines and '#' to the end
// of a line are ignored; "\r\n" line ends and a UTF-8 byte-order mark at the
// start, as some editors save them, are accepted. A pin may be given once.
// Throws WiringTextError "<source>:<line number>: <what was expected>".
Wiring ParseWiringText(std::string_view text, std::string_view source);

// Text that ParseWiringText reads back as `wiring`: a comment line, then one
// line per stated pin in ascending pin order.
std::string FormatWiringText(const Wiring& wiring);

} // namespace romwire
