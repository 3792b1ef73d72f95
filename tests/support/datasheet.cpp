#include "datasheet.h"

#include <stdexcept>
#include <string>

namespace romwire::test {

namespace {

// The pins that all four share; [1], [24], [30] and [31] differ per chip.
constexpr std::array<std::string_view, 33> Pins(std::string_view pin1, std::string_view pin24,
                                                std::string_view pin30, std::string_view pin31)
{
    return {"",    pin1,  "A16", "A15", "A12", "A7",  "A6",  "A5",  "A4",  "A3",  "A2",
            "A1",  "A0",  "D0",  "D1",  "D2",  "GND", "D3",  "D4",  "D5",  "D6",  "D7",
            "/CE", "A10", pin24, "A11", "A9",  "A8",  "A13", "A14", pin30, pin31, "VCC"};
}

// Numbered lines only: "A7" -> 7; anything else -> -1.
int LineNumber(std::string_view function, char kind)
{
    if (function.size() < 2 || function[0] != kind)
        return -1;
    for (char c : function.substr(1))
        if (c < '0' || c > '9')
            return -1;
    return std::stoi(std::string(function.substr(1)));
}

std::map<int, int> PinsOf(const DatasheetChip& chip, char kind)
{
    std::map<int, int> pins;
    for (int pin = 1; pin <= 32; ++pin)
        if (const int line = LineNumber(chip.Pins[std::size_t(pin)], kind); line >= 0)
            pins.emplace(pin, line);
    return pins;
}

} // namespace

const std::array<DatasheetChip, 4> Datasheets = {{
    {"27C010", 131072, 17, "27C010  128KB", Pins("VPP", "/OE", "NC", "/PGM")},
    {"27C020", 262144, 18, "27C020  256KB", Pins("VPP", "/OE", "A17", "/PGM")},
    {"27C040", 524288, 19, "27C040  512KB", Pins("VPP", "/OE", "A17", "A18")},
    {"27C080", 1048576, 20, "27C080  1024KB", Pins("A19", "/OE/VPP", "A17", "A18")},
}};

const DatasheetChip& Datasheet(std::string_view part)
{
    for (const DatasheetChip& chip : Datasheets)
        if (chip.Part == part)
            return chip;
    throw std::invalid_argument("no datasheet for " + std::string(part));
}

std::map<int, int> AddressPins(const DatasheetChip& chip) { return PinsOf(chip, 'A'); }

std::map<int, int> DataPins(const DatasheetChip& chip) { return PinsOf(chip, 'D'); }

} // namespace romwire::test
