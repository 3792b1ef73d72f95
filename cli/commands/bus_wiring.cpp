// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus_wiring.h"

#include "diagnostics.h"
#include "pin_wiring.h"
#include "wiring_problem_text.h"
#include "wiring_rules.h"
#include "word_remap.h"

#include <array>

namespace romwire::cli {

namespace {

// A data line of the bus that an 8-bit chip's own check calls beyond it.
bool OnTheBus(const WiringError& error)
{
    // The chip's own check knows only its 8 data lines, so it reports D12 as beyond the chip
    // although the bus has it. D16 is beyond the bus as well and stays an error.
    return error.Why == WiringError::Problem::DataBeyondChip && error.Line.Number < WordDataLines;
}

// The stated pins of `wiring` that are address pins of the chip.
Wiring AddressPart(const Wiring& wiring, const ChipPinout& chip)
{
    // Stated data pins are left out because they may carry bus lines above D7, which the 8-bit
    // chip's rules do not know. A pin without a native line is dropped too.
    Wiring part;
    for (const auto& [pin, line] : wiring.StatedPins()) {
        const std::optional<CpuLine> native = NativeLineOfPin(pin, chip);
        if (native && native->Kind == LineKind::Address)
            part.Connect(pin, line);
    }
    return part;
}

// The line before the lines that are not one-to-one.
std::string Heading(OneToOneRule rule)
{
    const std::string notOneToOne = "not one-to-one on the 16-bit bus";
    if (rule == OneToOneRule::NeedForInverse)
        return "merge undoes the wirings, so it needs them one-to-one, and they are " + notOneToOne + ":";
    return "the wirings are " + notOneToOne
         + (rule == OneToOneRule::Refuse ? ", which --strict refuses:"
                                         : ", so the outputs lose bytes or bits (--strict refuses such wirings):");
}

} // namespace

std::optional<std::vector<LineWiring>> BusChoices(std::span<const LaneChip> chips, const ChipPinout& chip,
                                                  std::string_view chipName, OneToOneRule rule, WiringReport& report)
{
    std::vector<LineWiring> choices;
    std::vector<std::string> problems;
    // The data pins that each CPU data line reaches, as messages name them.
    std::array<std::vector<std::string>, WordDataLines> pinsOf;
    // The caller's report may already hold errors, so only growth past this count tells that these
    // wirings failed.
    const std::size_t errorsBefore = report.Errors.size();
    for (const LaneChip& lane : chips) {
        for (const WiringError& error : WiringErrors(lane.Stated, chip))
            if (!OnTheBus(error))
                report.Errors.push_back(lane.Name + ": " + WiringErrorTextFor(error, chipName));
        // The word remap moves lines but does not invert them: refused
        // rather than written as if the inversion were not there.
        for (int pin = 1; pin <= chip.PinCount; ++pin)
            if (const std::optional<CpuLine> stated = lane.Stated.Stated(pin); stated && stated->Inverted)
                report.Errors.push_back(lane.Name + ": pin " + std::to_string(pin) + " takes " + CpuLineText(*stated)
                                        + ", but split and merge do not invert lines");
        // Later chips are still checked after an error, so that one run reports the errors of all
        // of them, but no choices are built. The data loop below uses the line number as an index
        // into pinsOf and must not see a refused wiring.
        if (report.Errors.size() != errorsBefore)
            continue;
        const Wiring address = AddressPart(lane.Stated, chip);
        // `address` lacks the stated data pins, so what this check says of data lines is ignored;
        // they are counted over all the lanes after the loop.
        for (const OneToOneProblem& problem : OneToOneProblems(address, chip))
            if (problem.Line.Kind == LineKind::Address)
                problems.push_back("  " + lane.Name + ": " + OneToOneProblemText(problem));
        LineWiring wiring = ChoicesOf(address, chip);
        for (int pin = 1; pin <= chip.PinCount; ++pin) {
            const std::optional<ChipPin> at = PinAt(chip, pin);
            if (!at || at->Function != PinFunction::DataLine)
                continue;
            const std::optional<CpuLine> stated = lane.Stated.Stated(pin);
            // A stated line is already a bus number and is taken as it is. An unstated pin follows
            // its lane: with FirstLine 8, the pin of the chip's own D3 takes D11.
            const int line = stated ? stated->Number : lane.FirstLine + at->Line;
            wiring.DataSource[std::size_t(at->Line)] = line;
            pinsOf[std::size_t(line)].push_back("pin " + std::to_string(pin) + " of " + lane.Name);
        }
        choices.push_back(wiring);
    }
    if (report.Errors.size() != errorsBefore)
        return std::nullopt;
    // This has to wait for all the lanes, as a line may be reached from another chip. With lanes
    // at 0 and 8, stating D8 on the low chip's D0 pin leaves D0 on no pin and D8 on two, which
    // gives two problems.
    for (std::size_t line = 0; line < pinsOf.size(); ++line)
        if (pinsOf[line].size() != 1)
            problems.push_back("  " + DataLineText(int(line)) + " reaches "
                               + (pinsOf[line].empty() ? std::string("no data pin")
                                                       : Enumeration(pinsOf[line], "and")));
    if (!problems.empty()) {
        std::vector<std::string>& lines = rule == OneToOneRule::Warn ? report.Warnings : report.Errors;
        lines.push_back(Heading(rule));
        lines.insert(lines.end(), problems.begin(), problems.end());
        // Under Warn the choices are still returned, so a caller can get wirings that are not
        // one-to-one.
        if (rule != OneToOneRule::Warn)
            return std::nullopt;
    }
    return choices;
}

} // namespace romwire::cli
