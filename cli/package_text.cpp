#include "package_text.h"

#include "pin_map.h"

#include <algorithm>

namespace romwire::cli {

namespace {

constexpr std::size_t LineWidth = 5;     // "A19*" and a blank
constexpr std::size_t FunctionWidth = 5; // "/PGM" and a blank
constexpr char NoLine = '-';

struct PinCells {
    std::string Line;     // CPU line wired to the pin, "-" for none
    std::string Function; // the pin's function on the chip
    bool Rewired = false;
};

PinCells CellsOf(const Wiring& wiring, const ChipProfile& chip, int pin)
{
    const Dip32Pin at = *Dip32PinAt(pin);
    PinCells cells;
    if (at.Role == PinRole::FixedPin) {
        cells.Function = at.FixedText;
    } else if (const auto fixed = at.Role == PinRole::AddressPin ? FixedSlotText(chip, AddressPinSlot{at.Slot})
                                                                 : std::nullopt) {
        cells.Function = *fixed;
    }
    const std::optional<CpuLine> native = NativeLineOfPin(pin, chip);
    if (!native) {
        cells.Line.assign(1, NoLine);
        return cells;
    }
    const CpuLine wired = *WiredLine(wiring, pin, chip);
    cells.Function = CpuLineText(*native);
    cells.Rewired = wired != *native;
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

// One row of the drawing: the left pin's cells, the middle (16 characters:
// the package's edges and the two pin numbers) and the right pin's cells.
std::string Row(const PinCells& left, const std::string& middle, const PinCells& right)
{
    return "  " + PadRight(left.Line, LineWidth) + PadLeft(left.Function, FunctionWidth) + middle
         + PadRight(right.Function, FunctionWidth) + right.Line + "\n";
}

} // namespace

std::string PackageText(const Wiring& wiring, const ChipProfile& chip)
{
    const std::string beside(2 + LineWidth + FunctionWidth, ' ');
    std::string text = std::string(chip.DisplayName) + ", seen from above\n\n";
    text += Row({"CPU", "pin"}, std::string(16, ' '), {"CPU", "pin"});
    text += beside + " +----\\__/----+\n";
    bool rewired = false;
    for (int row = 0; row < 16; ++row) {
        const int leftPin = row + 1;
        const int rightPin = 32 - row;
        const PinCells left = CellsOf(wiring, chip, leftPin);
        const PinCells right = CellsOf(wiring, chip, rightPin);
        rewired = rewired || left.Rewired || right.Rewired;
        text += Row(left, " | " + TwoDigits(leftPin) + "      " + TwoDigits(rightPin) + " | ", right);
    }
    text += beside + " +------------+\n";
    if (rewired)
        text += "\n  * takes a CPU line other than its native line\n";
    return text;
}

} // namespace romwire::cli
