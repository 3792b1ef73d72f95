// The entry texts of the pin boxes, "A7" and "D3".

#include "pin_map.h"

namespace romwire {

namespace {
// Appending rather than prepending keeps GCC 12's -Wrestrict false alarm away.
std::string LineText(char kind, int line)
{
    std::string text(1, kind);
    text += std::to_string(line);
    return text;
}
} // namespace

std::string AddressLineText(int line) { return LineText('A', line); }

std::string DataLineText(int line) { return LineText('D', line); }

} // namespace romwire
