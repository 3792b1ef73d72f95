// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The reason that the system gives for a failed call, worded as every
// message of the project words it.

#include <string>
#include <system_error>

namespace romwire {

// The system's text for errno value `error`, with a lower-case start, to
// follow a colon: "permission denied".
std::string SystemReason(int error);

// The same for an error code: errno values in the generic category, and on
// Windows the system's own codes, in the words that Linux gives for the same
// failures where it has them, so that messages read alike on both.
std::string SystemReason(const std::error_code& error);

} // namespace romwire
