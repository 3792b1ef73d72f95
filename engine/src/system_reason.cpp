/*
 * Turns an errno value into the C library's message, with its first letter in lower case.
 */
#include "system_reason.h"

#include <cctype>
#include <cstring>

namespace romwire {

std::string SystemReason(int error)
{
    std::string text = std::strerror(error);
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

} // namespace romwire
