// SPDX-License-Identifier: GPL-3.0-or-later
#include "chip_model.h"

#include "datasheet.h"
#include "reference_remap.h"

#include <stdexcept>

namespace romwire::test {

namespace {

// Every address pin of the largest chip: on a smaller one, the pins of the
// lines it lacks take lines that are 0 at every address of its image.
const DatasheetChip& AllLines() { return Datasheet("27C080"); }

int LineNumber(const std::string& line, char kind)
{
    if (line.size() < 2 || line[0] != kind)
        throw std::invalid_argument("not a " + std::string(1, kind) + " line: " + line);
    return std::stoi(line.substr(1));
}

// The CPU line number that reaches `pin`, of the kind the pin carries.
int LineAt(const PinLines& wiring, int pin, char kind, int native)
{
    const auto stated = wiring.find(pin);
    if (stated == wiring.end())
        return native;
    const std::string& line = stated->second;
    return LineNumber(line.starts_with('~') ? line.substr(1) : line, kind);
}

// 1 when the line reaches `pin` through an inverter, written "~A3".
std::uint32_t InvertedAt(const PinLines& wiring, int pin)
{
    const auto stated = wiring.find(pin);
    return stated != wiring.end() && stated->second.starts_with('~') ? 1u : 0u;
}

} // namespace

std::vector<std::uint8_t> ChipImage(const std::vector<std::uint8_t>& image, const PinLines& wiring,
                                    const DatasheetChip& chip)
{
    // The pin of native line N sees bit L of the CPU's address, L being the
    // CPU line wired to it; what the chip holds on data pin Ds reaches the
    // CPU as its line L; an inverted line flips the bit on its way.
    LineWiring board;
    board.AddressLineCount = chip.AddressLines;
    for (const auto& [pin, native] : AddressPins(chip)) {
        board.AddressSource[std::size_t(native)] = LineAt(wiring, pin, 'A', native);
        board.InvertedAddressLines |= InvertedAt(wiring, pin) << native;
    }
    for (const auto& [pin, native] : test::DataPins(chip)) {
        board.DataSource[std::size_t(native)] = LineAt(wiring, pin, 'D', native);
        board.InvertedDataLines |= InvertedAt(wiring, pin) << native;
    }
    return RemapByMeaning(image, board);
}

std::vector<std::uint8_t> ChipImage(const std::vector<std::uint8_t>& image, const PinLines& wiring)
{
    return ChipImage(image, wiring, AllLines());
}

std::map<int, int> AddressPinsOf(int addressLines)
{
    std::map<int, int> pins;
    for (const auto& [pin, native] : AddressPins(AllLines()))
        if (native < addressLines)
            pins.emplace(pin, native);
    return pins;
}

std::map<int, int> DataPins() { return test::DataPins(AllLines()); }

PinLines RandomOneToOne(const DatasheetChip& chip, std::uint32_t seed)
{
    return ShuffledLines(AddressPins(chip), test::DataPins(chip), seed);
}

PinLines RandomOneToOne(int addressLines, std::uint32_t seed)
{
    return ShuffledLines(AddressPinsOf(addressLines), DataPins(), seed);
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
