/*
 * Writes text through std::cout, flushing before the stream is tested so that buffered failures
 * show too.
 */
#include "standard_output.h"

#include "diagnostics.h"

#include <iostream>

namespace romwire::cli {

void WriteStandardOutput(std::string_view text)
{
    std::cout << text;
    std::cout.flush();
    if (!std::cout)
        throw Failure("cannot write to standard output");
}

} // namespace romwire::cli
