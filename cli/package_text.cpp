// SPDX-License-Identifier: GPL-3.0-or-later
#include "package_text.h"

#include <algorithm>

namespace romwire::cli {

namespace {

constexpr std::size_t LineWidth = 5;        // "A19*" and a blank; a function keeps a blank from "~A19*"
constexpr std::size_t MinFunctionWidth = 5; // "/PGM" and a blank
constexpr char NoLine = '-';

struct PinCells {
    std::string Line;     // CPU line wired to the pin, "-" for none
    std::string Function; // the pin's function on the chip
    bool Rewired = false;
    bool Inverted = false;
};

PinCells CellsOf(const Wiring& wiring, const ChipPinout& chip, int pin)
{
    PinCells cells;
    cells.Function = PinFunctionText(*PinAt(chip, pin));
    const std::optional<CpuLine> native = NativeLineOfPin(pin, chip);
    if (!native) {
        cells.Line.assign(1, NoLine);
        return cells;
    }
    const CpuLine wired = *WiredLine(wiring, pin, chip);
    cells.Rewired = wired.Kind != native->Kind || wired.Number != native->Number;
    cells.Inverted = wired.Inverted;
    cells.Line = CpuLineText(wired) + (cells.Rewired ? "*" : "");
    return cells;
}

std::string PadRight(std::string text, std::size_t width)
{
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

std::string PadLeft(const std::string& text, std::size_t width)
{
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

std::string TwoDigits(int pin)
{
    std::string text = std::to_string(pin);
    text.insert(0, 2 - std::min<std::size_t>(2, text.size()), '0');
    return text;
}

} // namespace

std::string PackageText(const Wiring& wiring, const ChipPinout& chip, std::string_view name)
{
    // A column as wide as the chip's longest function ("/OE/VPP") and a blank.
    std::size_t functionWidth = MinFunctionWidth;
    for (int pin = 1; pin <= chip.PinCount; ++pin)
        functionWidth = std::max(functionWidth, PinFunctionText(*PinAt(chip, pin)).size() + 1);
    // One row: the left pin's cells, the middle (16 characters: the
    // package's edges and the two pin numbers) and the right pin's cells.
    auto row = [&](const PinCells& left, const std::string& middle, const PinCells& right) {
        return "  " + PadRight(left.Line, LineWidth) + PadLeft(left.Function, functionWidth) + middle
             + PadRight(right.Function, functionWidth) + right.Line + "\n";
    };

    const std::string beside(2 + LineWidth + functionWidth, ' ');
    // "27C256  32KB": the name given, and the size as the table shows it.
    std::string text = std::string(name.empty() ? PinoutName(chip) : name)
                     + std::string(chip.DisplayName.substr(PinoutName(chip).size()))
                     + ", seen from above\n\n";
    text += row({"CPU", "pin"}, std::string(16, ' '), {"CPU", "pin"});
    text += beside + " +----\\__/----+\n";
    bool rewired = false;
    bool inverted = false;
    for (int r = 0; r < chip.PinCount / 2; ++r) {
        const int leftPin = r + 1;
        const int rightPin = chip.PinCount - r;
        const PinCells left = CellsOf(wiring, chip, leftPin);
        const PinCells right = CellsOf(wiring, chip, rightPin);
        rewired = rewired || left.Rewired || right.Rewired;
        inverted = inverted || left.Inverted || right.Inverted;
        text += row(left, " | " + TwoDigits(leftPin) + "      " + TwoDigits(rightPin) + " | ", right);
    }
    text += beside + " +------------+\n";
    if (rewired)
        text += "\n  * takes a CPU line other than its native line\n";
    if (inverted)
        text += std::string(rewired ? "" : "\n") + "  ~ takes its CPU line inverted\n";
    return text;
}

} // namespace romwire::cli
