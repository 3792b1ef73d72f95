// SPDX-License-Identifier: GPL-3.0-or-later
#include "word_datasheet.h"

#include <algorithm>

namespace romwire::test {

namespace {

// The JEDEC 40-pin word-wide chips: A0..A15 on 21..29 and 31..37, then up to
// two more lines on 38 and 39; D0..D7 on 19 down to 12, D8..D15 on 10 down to 3.
std::vector<int> Jedec40AddressPins(int lines)
{
    std::vector<int> pins = {21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32, 33, 34, 35, 36, 37, 38, 39};
    pins.resize(std::size_t(lines));
    return pins;
}

const std::vector<int> Jedec40DataPins = {19, 18, 17, 16, 15, 14, 13, 12, 10, 9, 8, 7, 6, 5, 4, 3};

// The 42-pin chips: A0..A7 on 10 down to 3, A8..A16 on 41 down to 33, A17
// on 2, A18 on 1, A19 on 42, A20 on 32; the data lines interleaved, D0 and
// D8 side by side from pin 14 on, VCC between D11 and D4.
std::vector<int> Pins42AddressPins(int lines)
{
    std::vector<int> pins = {10, 9, 8, 7, 6, 5, 4, 3, 41, 40, 39, 38, 37, 36, 35, 34, 33, 2, 1, 42, 32};
    pins.resize(std::size_t(lines));
    return pins;
}

const std::vector<int> Pins42DataPins = {14, 16, 18, 20, 23, 25, 27, 29, 15, 17, 19, 21, 24, 26, 28, 30};

// The 27C400's pin n is the 42-pin package's pin n + 1.
std::vector<int> OneLower(std::vector<int> pins)
{
    for (int& pin : pins)
        --pin;
    return pins;
}

} // namespace

const std::vector<WordDatasheetChip> WordDatasheets = {
    {"27C1024", 131072, 40, Jedec40AddressPins(16), Jedec40DataPins,
     {{1, "VPP"}, {2, "/CE"}, {11, "GND"}, {20, "/OE"}, {30, "GND"}, {38, "NC"}, {39, "/PGM"}, {40, "VCC"}}, false},
    {"27C2048", 262144, 40, Jedec40AddressPins(17), Jedec40DataPins,
     {{1, "VPP"}, {2, "/CE"}, {11, "GND"}, {20, "/OE"}, {30, "GND"}, {39, "/PGM"}, {40, "VCC"}}, false},
    {"27C400", 524288, 40, OneLower(Pins42AddressPins(18)), OneLower(Pins42DataPins),
     {{10, "/CE"}, {11, "GND"}, {12, "/OE"}, {21, "VCC"}, {30, "GND"}, {31, "BYTE/VPP"}}, true},
    {"27C4096", 524288, 40, Jedec40AddressPins(18), Jedec40DataPins,
     {{1, "VPP"}, {2, "/CE/PGM"}, {11, "GND"}, {20, "/OE"}, {30, "GND"}, {40, "VCC"}}, false},
    {"27C800", 1048576, 42, Pins42AddressPins(19), Pins42DataPins,
     {{11, "/CE"}, {12, "GND"}, {13, "/OE"}, {22, "VCC"}, {31, "GND"}, {32, "BYTE/VPP"}, {42, "NC"}}, true},
    {"27C160", 2097152, 42, Pins42AddressPins(20), Pins42DataPins,
     {{11, "/CE"}, {12, "GND"}, {13, "/OE"}, {22, "VCC"}, {31, "GND"}, {32, "BYTE/VPP"}}, true},
    {"27C322", 4194304, 42, Pins42AddressPins(21), Pins42DataPins,
     {{11, "/CE"}, {12, "GND"}, {13, "/OE/VPP"}, {22, "VCC"}, {31, "GND"}}, false},
};

std::string PinText(const WordDatasheetChip& chip, int pin)
{
    if (const auto other = chip.OtherPins.find(pin); other != chip.OtherPins.end())
        return std::string(other->second);
    const auto line = [](const std::vector<int>& pins, int at) {
        return int(std::find(pins.begin(), pins.end(), at) - pins.begin());
    };
    // Appending keeps GCC 12's -Wrestrict false alarm away.
    std::string text;
    if (const int a = line(chip.AddressPins, pin); a < int(chip.AddressPins.size()))
        text.append("A").append(std::to_string(a));
    else if (const int d = line(chip.DataPins, pin); d < int(chip.DataPins.size()))
        text.append("D").append(std::to_string(d)).append(d == 15 && chip.HasByteMode ? "/A-1" : "");
    else
        text = "no function";
    return text;
}

} // namespace romwire::test
