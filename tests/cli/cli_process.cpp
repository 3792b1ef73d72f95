#include "cli_process.h"

namespace romwire::test {

bool AllLinesPrefixed(const std::string& err)
{
    std::size_t start = 0;
    while (start < err.size()) {
        if (err.compare(start, 13, "romwire-cli: ") != 0)
            return false;
        const std::size_t end = err.find('\n', start);
        if (end == std::string::npos)
            return false; // every message ends its line
        start = end + 1;
    }
    return true;
}

} // namespace romwire::test
