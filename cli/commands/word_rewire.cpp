// SPDX-License-Identifier: GPL-3.0-or-later
#include "word_rewire.h"

#include "pin_wiring.h"
#include "wiring.h"
#include "word_remap.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

namespace romwire::cli {

namespace {

// The engine's choices for a stated wiring that the 16-bit chip allows: its
// address pins' lines as ChoicesOf gives them, and each data pin's line, the
// pin's own where none is stated.
LineWiring WordChoices(const Wiring& stated, const ChipPinout& chip)
{
    Wiring address;
    std::array<std::optional<int>, WordDataLines> data;
    for (const auto& [pin, line] : stated.StatedPins()) {
        const ChipPin at = *PinAt(chip, pin);
        if (at.Function == PinFunction::DataLine)
            data[std::size_t(at.Line)] = line.Number;
        else
            address.Connect(pin, line);
    }
    LineWiring choices = ChoicesOf(address, chip);
    choices.DataLineCount = WordDataLines;
    for (std::size_t j = 0; j < data.size(); ++j)
        choices.DataSource[j] = data[j].value_or(int(j));
    return choices;
}

// The image that the CPU reads from the chip's dump `chip`: the one plan's
// merge, which needs the plan and the dump where it can find them.
struct Unwired {
    Unwired(const WordRemapPlan& plan, std::span<const std::uint8_t> chip) : Plans{plan}, Chips{chip} {}
    std::vector<WordRemapPlan> Plans;
    std::array<std::span<const std::uint8_t>, 1> Chips;
    std::optional<WordMergeOutput> Output;
};

OutputPieces PiecesOf(const WordRemapPlan& plan, std::span<const std::uint8_t> image, bool inverse)
{
    if (inverse) {
        auto unwired = std::make_shared<Unwired>(plan, image);
        unwired->Output.emplace(unwired->Plans, unwired->Chips);
        return {unwired->Output->Size(), [unwired](std::size_t from) { return unwired->Output->Piece(from); }};
    }
    auto split = std::make_shared<WordSplitOutput>(plan, image);
    return {split->Size(), [split](std::size_t from) { return split->Piece(from); }};
}

} // namespace

std::optional<WordRewiring> RewireWords(const RemapRequest& request, std::span<const std::uint8_t> image,
                                        const ChipPinout& chip, std::string_view chipName, const std::string& subject,
                                        OneToOneRule rule, WiringReport& report)
{
    report = CheckWiringFor(request.Stated, chip, chipName, subject, rule);
    // The word remap moves lines but does not invert them: refused rather
    // than written as if the inversion were not there.
    for (const auto& [pin, line] : request.Stated.StatedPins())
        if (line.Inverted)
            report.Errors.push_back(subject + "pin " + std::to_string(pin) + " takes " + CpuLineText(line)
                                    + ", but the remap of a 16-bit chip does not invert lines");
    if (!report.Errors.empty())
        return std::nullopt;
    const LineWiring choices = WordChoices(request.Stated, chip);
    // The dump of --inverse is the chip's image, in its order.
    const WordRemapPlan plan(choices, request.ImageOrder, request.ChipOrder);
    WordRewiring rewiring;
    try {
        rewiring.Output = PiecesOf(plan, image, request.Inverse);
    } catch (const std::bad_alloc&) {
        report.Errors.push_back(subject + "there is not enough memory to remap it");
        return std::nullopt;
    }
    LineWiring native = NativeWiring(AddressLineLimit);
    native.DataLineCount = WordDataLines;
    rewiring.Rewired = choices != native || request.ImageOrder != request.ChipOrder;
    return rewiring;
}

} // namespace romwire::cli
