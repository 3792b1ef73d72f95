// SPDX-License-Identifier: GPL-3.0-or-later
// The names of the pin functions as datasheets print them, which are also
// the entry texts of the pin boxes, "A7" and "D3".

#include "chip_pinouts.h"

namespace romwire {

namespace {
// Appending rather than prepending keeps GCC 12's -Wrestrict false alarm away.
std::string LineText(char kind, int line)
{
    std::string text(1, kind);
    text += std::to_string(line);
    return text;
}

std::string FunctionText(PinFunction function, int line)
{
    if (function == PinFunction::AddressLine)
        return AddressLineText(line);
    if (function == PinFunction::DataLine)
        return DataLineText(line);
    return std::string(PinFunctionName(function));
}
} // namespace

std::string AddressLineText(int line) { return LineText('A', line); }

std::string DataLineText(int line) { return LineText('D', line); }

std::string PinFunctionText(ChipPin pin)
{
    std::string text = FunctionText(pin.Function, pin.Line);
    if (pin.Second != PinFunction::NotConnected) {
        const std::string second = FunctionText(pin.Second, -1);
        if (second.front() != '/')
            text += '/';
        text += second;
    }
    return text;
}

} // namespace romwire
