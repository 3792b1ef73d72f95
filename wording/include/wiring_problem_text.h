// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What is wrong with a wiring, in the words that both front ends use: the
// window in its message boxes, romwire-cli on stderr.

#include "user_error.h"
#include "wiring_rules.h"
#include "wiring_text.h"

#include <string>
#include <string_view>

namespace romwire {

// "pin 1 is VPP on the 2764", "pin 5 cannot take A17: the 27C010 has address
// lines A0 to A16 only".
std::string WiringErrorText(const WiringError& error);

// The same, the chip named `chipName` ("27C64" as the user named the 2764),
// or by its first part number when that is empty.
std::string WiringErrorTextFor(const WiringError& error, std::string_view chipName);

// "the wiring moves the byte at address 1023 to address 2046, beyond the
// image's 2046 bytes".
std::string OutsideMoveText(const OutsideMove& move);

// "A3 reaches pins 9 and 28", "A7 reaches no pin".
std::string OneToOneProblemText(const OneToOneProblem& problem);

// ""board.txt":3: expected a CPU line, A0 to A19 or D0 to D15, after "=",
// found "A22"", the file quoted as every message quotes it, "standard
// input:3: ..." for a text of no file, and without the place for a single
// PIN=LINE.
std::string WiringTextErrorText(const WiringTextError& error);

} // namespace romwire
