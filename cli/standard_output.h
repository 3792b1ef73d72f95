#pragma once

#include <string_view>

namespace romwire::cli {

// Writes `text` to stdout and flushes it. Throws Failure when it cannot be
// written whole (a full disk behind a redirection, a closed pipe).
void WriteStandardOutput(std::string_view text);

} // namespace romwire::cli
