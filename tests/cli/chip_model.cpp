#include "chip_model.h"

#include <algorithm>
#include <array>
#include <random>
#include <stdexcept>

namespace romwire::test {

namespace {

// From the 27C0x0 datasheets: the address line on each pin, -1 for none.
// Pins 1, 30 and 31 carry A19, A17 and A18 only on the chips that have them.
constexpr std::array<int, 33> AddressLineOfPin = {
    -1,                                     // no pin 0
    19, 16, 15, 12, 7, 6, 5, 4, 3, 2, 1, 0, // pins 1..12
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // pins 13..22: data, GND, /CE
    10, -1, 11, 9, 8, 13, 14, 17, 18, -1,   // pins 23..32
};
const std::map<int, int> DataLineOfPin = {{13, 0}, {14, 1}, {15, 2}, {17, 3}, {18, 4}, {19, 5}, {20, 6}, {21, 7}};

int LineNumber(const std::string& line, char kind)
{
    if (line.size() < 2 || line[0] != kind)
        throw std::invalid_argument("not a " + std::string(1, kind) + " line: " + line);
    return std::stoi(line.substr(1));
}

// The CPU line number that reaches `pin`, of the kind the pin carries.
int LineAt(const PinLines& wiring, int pin, char kind, int own)
{
    const auto stated = wiring.find(pin);
    return stated == wiring.end() ? own : LineNumber(stated->second, kind);
}

} // namespace

std::vector<std::uint8_t> ChipImage(const std::vector<std::uint8_t>& image, const PinLines& wiring)
{
    // The pin whose own line is N sees bit L of the CPU's address, L being
    // the CPU line wired to it: so bit N of the chip's address is bit L.
    std::vector<std::pair<int, int>> addressBits; // (own line N, CPU line L)
    for (int pin = 1; pin <= 32; ++pin)
        if (const int own = AddressLineOfPin[std::size_t(pin)]; own >= 0)
            addressBits.emplace_back(own, LineAt(wiring, pin, 'A', own));
    // What the chip holds on data pin Ds reaches the CPU as its line L.
    std::vector<std::pair<int, int>> dataBits;
    for (const auto& [pin, own] : DataLineOfPin)
        dataBits.emplace_back(own, LineAt(wiring, pin, 'D', own));

    std::vector<std::uint8_t> chip(image.size(), 0);
    for (std::size_t i = 0; i < image.size(); ++i) {
        std::size_t address = 0;
        for (const auto& [own, line] : addressBits)
            address |= ((i >> line) & 1u) << own;
        unsigned byte = 0;
        for (const auto& [own, line] : dataBits)
            byte |= ((image[i] >> line) & 1u) << own;
        chip.at(address) = static_cast<std::uint8_t>(byte);
    }
    return chip;
}

std::map<int, int> AddressPinsOf(int addressLines)
{
    std::map<int, int> pins;
    for (int pin = 1; pin <= 32; ++pin)
        if (AddressLineOfPin[std::size_t(pin)] >= 0 && AddressLineOfPin[std::size_t(pin)] < addressLines)
            pins.emplace(pin, AddressLineOfPin[std::size_t(pin)]);
    return pins;
}

std::map<int, int> DataPins() { return DataLineOfPin; }

PinLines RandomOneToOne(int addressLines, std::uint32_t seed)
{
    std::mt19937 random(seed);
    PinLines wiring;
    const auto shuffleOver = [&](const std::map<int, int>& pins, char kind) {
        std::vector<int> lines;
        for (const auto& [pin, own] : pins)
            lines.push_back(own);
        std::shuffle(lines.begin(), lines.end(), random);
        std::size_t next = 0;
        for (const auto& [pin, own] : pins) {
            std::string line(1, kind);
            line += std::to_string(lines[next++]);
            wiring[pin] = line;
        }
    };
    shuffleOver(AddressPinsOf(addressLines), 'A');
    shuffleOver(DataPins(), 'D');
    return wiring;
}

std::vector<std::string> PinArguments(const PinLines& wiring)
{
    std::vector<std::string> args;
    for (const auto& [pin, line] : wiring) {
        args.push_back("--pin");
        args.push_back(std::to_string(pin) + "=" + line);
    }
    return args;
}

std::string WiringFileText(const PinLines& wiring)
{
    std::string text = "# written by the test\n";
    for (const auto& [pin, line] : wiring)
        text += std::to_string(pin) + " = " + line + "\n";
    return text;
}

} // namespace romwire::test
