// SPDX-License-Identifier: GPL-3.0-or-later
#include "wiring_problem_text.h"

#include "byte_count.h"
#include "path_text.h"
#include "quoted.h"

#include <string_view>

namespace romwire {

namespace {

// Words the problems found in a wiring: a pin that cannot take its line, a byte moved outside the
// image, a line that does not reach exactly one pin, and wiring text that cannot be read. Each
// public function builds one clause from the facts in its argument, with small helpers for pins,
// chips and quoted input. The limit here counts bytes of input shown, before the dots that mark a
// cut.
constexpr std::size_t MaxQuotedChars = 24;

std::string PinText(int pin)
{
    std::string text = "pin ";
    text += std::to_string(pin);
    return text;
}

// "the 27C040" (`name`, else its first part number), or the package for an
// image of no chip's size.
std::string ChipText(const ChipPinout& chip, std::string_view name)
{
    // The chip's own name decides, so a `name` from the caller is ignored for a pinout that has
    // none.
    if (PinoutName(chip).empty())
        return "the " + std::to_string(chip.PinCount) + "-pin package";
    return "the " + std::string(name.empty() ? PinoutName(chip) : name);
}

// "pins 9 and 28", "pins 2, 9 and 28".
std::string PinList(const std::vector<int>& pins)
{
    std::string text = "pins ";
    for (std::size_t i = 0; i < pins.size(); ++i) {
        // The last pin is joined by "and", the ones between by commas: for 2, 9 and 28, index 1
        // adds ", " and index 2 adds " and ".
        if (i > 0)
            text += i + 1 == pins.size() ? " and " : ", ";
        text += std::to_string(pins[i]);
    }
    return text;
}

// `found "..."`, shortened and with unprintable bytes as '?', since the text
// may come from a file that is no wiring at all.
std::string Found(std::string_view text)
{
    if (text.empty())
        return "found nothing";
    std::string quoted = "found \"";
    for (std::size_t i = 0; i < text.size() && i < MaxQuotedChars; ++i)
        quoted += text[i] >= ' ' && text[i] <= '~' ? text[i] : '?';
    if (text.size() > MaxQuotedChars)
        quoted += "...";
    return quoted + "\"";
}

// What was expected and what was found, without the place.
std::string Expectation(const WiringTextError& error)
{
    using Expected = WiringTextError::Expected;
    // Assignment leaves the switch for the general text at the end.
    switch (error.What()) {
    case Expected::Assignment:
        break;
    case Expected::PinNumber: {
        std::string text = "expected a pin number before \"=\", " + Found(error.Found());
        // The hint shows the assignment turned round: a reversed pin of "12" with "a1" found and
        // "A1" as its capital form ends in "pins come first: 12=A1".
        if (!error.ReversedPin().empty())
            text += "; pins come first: " + error.ReversedPin() + "="
                  + (error.CapitalLine().empty() ? error.Found() : error.CapitalLine());
        return text;
    }
    case Expected::CpuLine:
        // The highest line is one below the count, so 16 data lines give "D15".
        return "expected a CPU line, A0 to A19 or D0 to " + DataLineText(error.DataLines() - 1) + ", "
             + std::string(error.Found().starts_with('~') ? "right after \"~\", " : "after \"=\", ")
             + Found(error.Found())
             + (error.CapitalLine().empty() ? std::string() : "; lines are written in capitals: " + error.CapitalLine());
    case Expected::PinOnce:
        return "expected each pin once, but pin " + std::to_string(error.Pin()) + " is already wired on line "
             + std::to_string(error.EarlierLine());
    }
    return "expected PIN=LINE, such as 12=A1, " + Found(error.Found());
}

} // namespace

std::string WiringErrorTextFor(const WiringError& error, std::string_view chipName)
{
    using Problem = WiringError::Problem;
    // Chip must not be null, as it is read here without a check.
    const ChipPinout& chip = *error.Chip;
    const std::string pin = PinText(error.Pin);
    const std::string line = CpuLineText(error.Line);
    switch (error.Why) {
    case Problem::OffPackage:
        break;
    case Problem::FixedFunction:
        return pin + " is " + PinFunctionText(error.Function) + " on " + ChipText(chip, chipName);
    // Two lines are involved here: Function.Line is the one the pin carries on the chip,
    // error.Line the one the wiring gives it.
    case Problem::DataOnAddressPin:
        return pin + " is address pin " + AddressLineText(error.Function.Line) + ", so it cannot take data line "
             + line;
    case Problem::AddressOnDataPin:
        return pin + " is data pin " + DataLineText(error.Function.Line) + ", so it cannot take address line " + line;
    // The last line is lowest plus count less one: from A0 with 17 lines, that is A16. A pinout
    // without a name gets "there are" in place of the chip.
    case Problem::AddressBeyondChip:
        return pin + " cannot take " + line + ": "
             + (PinoutName(chip).empty() ? std::string("there are") : ChipText(chip, chipName) + " has")
             + " address lines " + AddressLineText(chip.LowestAddressLine) + " to "
             + AddressLineText(chip.LowestAddressLine + chip.AddressLineCount - 1) + " only";
    case Problem::DataBeyondChip:
        return pin + " cannot take " + line + ": the data lines are D0 to " + DataLineText(chip.DataLineCount - 1);
    }
    return pin + " is not on the " + std::to_string(chip.PinCount) + "-pin package, whose pins are 1 to "
         + std::to_string(chip.PinCount);
}

// The empty name makes ChipText fall back on the part number.
std::string WiringErrorText(const WiringError& error) { return WiringErrorTextFor(error, {}); }

std::string OutsideMoveText(const OutsideMove& move)
{
    return "the wiring moves the byte at address " + std::to_string(move.Address) + " to address "
         + std::to_string(move.Target) + ", beyond the image's " + ByteCount(move.ImageSize);
}

std::string OneToOneProblemText(const OneToOneProblem& problem)
{
    if (problem.Pins.empty())
        return CpuLineText(problem.Line) + " reaches no pin";
    return CpuLineText(problem.Line) + " reaches " + PinList(problem.Pins);
}

std::string WiringTextErrorText(const WiringTextError& error)
{
    // Line number 0 stands for text that has no place to report.
    if (error.LineNumber() == 0)
        return Expectation(error);
    // The source goes through a path to reach the path overload of Quoted, which keeps single
    // backslashes on Windows.
    const std::string place = error.Source().empty() ? std::string("standard input") : Quoted(PathFromUtf8(error.Source()));
    return place + ":" + std::to_string(error.LineNumber()) + ": " + Expectation(error);
}

} // namespace romwire
