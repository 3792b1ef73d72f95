#pragma once

// The reason that the C library gives for a failed call, worded as every
// message of the project words it.

#include <string>

namespace romwire {

// The system's text for errno value `error`, with a lower-case start, to
// follow a colon: "permission denied".
std::string SystemReason(int error);

} // namespace romwire
