// SPDX-License-Identifier: GPL-3.0-or-later
#include "dump_text.h"

#include "detection_text.h"
#include "diagnostics.h"
#include "wiring.h"

#include <cstdio>
#include <type_traits>
#include <variant>

namespace romwire::cli {

namespace {

// Words the results of detection on imperfect dumps: leftover mismatches, unstable reads,
// ambiguous wirings and line faults. Small helpers format numbers, pins and lines, and the public
// functions assemble them into one string or a vector with a line per entry. Lists of mismatches
// and unstable addresses are cut at ShownListLines and closed by a count of the rest. Reasons that
// are not special to a tolerance are passed on to DetectionFailureText, so both kinds of detection
// share their wording.
std::string Hex(std::size_t value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(value));
    return text;
}

// Five is a minimum width: 0x1F becomes 0x0001F, and an address that needs six digits is still
// printed with all six.
std::string Address(std::size_t address) { return Hex(address, 5); }

// Zero takes the plural, as in "0 bytes".
std::string Count(std::size_t count, const std::string& one, const std::string& several)
{
    return std::to_string(count) + " " + (count == 1 ? one : several);
}

// "pin 13 (D3)": the package pin of a native line and the line.
std::string PinName(const ChipPinout& chip, LineKind kind, int line)
{
    const PinFunction function = kind == LineKind::Address ? PinFunction::AddressLine : PinFunction::DataLine;
    return "pin " + std::to_string(PinOfLine(chip, function, line)) + " (" + CpuLineText({kind, line}) + ")";
}

// "13=D3": the pin of a found line and the CPU line that reaches it.
std::string PinLine(const ChipPinout& chip, LineKind kind, const FoundLine& line)
{
    // The pin comes from the native line and the text after the equals sign from the CPU line.
    // With NativeLine 3 and CpuLine 5 on the data side, the result is the pin of D3 followed by
    // "=D5".
    const PinFunction function = kind == LineKind::Address ? PinFunction::AddressLine : PinFunction::DataLine;
    return std::to_string(PinOfLine(chip, function, line.NativeLine)) + "=" + CpuLineText({kind, line.CpuLine});
}

// The lines "and N more" close a list shown in part.
void CloseList(std::vector<std::string>& lines, std::size_t total, const std::string& whereAll)
{
    // `total` is the full length of the list, not the number shown. With 23 entries and 20 shown
    // this adds "and 3 more"; with exactly 20 it adds nothing.
    if (total > ShownListLines)
        lines.push_back("  and " + std::to_string(total - ShownListLines) + " more" + whereAll);
}

// Where two wirings differ: "pin 13: D0 or D1" for each pin.
std::string Differences(const SeveralWiringsFit& several, const ChipPinout& chip)
{
    std::vector<std::string> pins;
    // The first wiring's line count bounds the loop for both, as the two wirings fit the same pair
    // of images. Pins on which they agree are left out.
    for (int native = 0; native < several.First.AddressLineCount; ++native) {
        const int a = several.First.AddressSource[std::size_t(native)];
        const int b = several.Second.AddressSource[std::size_t(native)];
        if (a != b)
            pins.push_back(PinName(chip, LineKind::Address, native) + " takes "
                           + CpuLineText({LineKind::Address, a}) + " or " + CpuLineText({LineKind::Address, b}));
    }
    // A wiring that swaps two lines against the other differs at two pins, so both appear, joined
    // by "and".
    for (int native = 0; native < DataLineLimit; ++native) {
        const int a = several.First.DataSource[std::size_t(native)];
        const int b = several.Second.DataSource[std::size_t(native)];
        if (a != b)
            pins.push_back(PinName(chip, LineKind::Data, native) + " takes " + CpuLineText({LineKind::Data, a})
                           + " or " + CpuLineText({LineKind::Data, b}));
    }
    return Enumeration(pins, "and");
}

std::string FaultLine(const LineFault& fault, const ChipPinout& chip)
{
    if (const auto* stuck = std::get_if<StuckDataLine>(&fault))
        return PinName(chip, LineKind::Data, stuck->Line) + " is stuck at " + std::to_string(stuck->Value)
             + ": the chip image has " + CpuLineText({LineKind::Data, stuck->Line}) + " "
             + std::to_string(stuck->Value) + " at every address";
    if (const auto* shorted = std::get_if<ShortedDataLines>(&fault))
        return PinName(chip, LineKind::Data, shorted->First) + " and " + PinName(chip, LineKind::Data, shorted->Second)
             + " are shorted: the chip image has " + CpuLineText({LineKind::Data, shorted->First}) + " and "
             + CpuLineText({LineKind::Data, shorted->Second}) + " equal at every address";
    if (const auto* open = std::get_if<OpenAddressLine>(&fault)) {
        const std::string line = CpuLineText({LineKind::Address, open->Line});
        return PinName(chip, LineKind::Address, open->Line) + " is open or tied: the chip image does not depend on "
             + line + ", its halves along " + line + " are equal";
    }
    // The other alternatives have returned by now, so std::get must find MirroredHalves. If
    // LineFault gains an alternative, it needs its own branch above, or this throws
    // std::bad_variant_access.
    const int top = std::get<MirroredHalves>(fault).Line;
    return PinName(chip, LineKind::Address, top) + ": the halves of the chip image along "
         + CpuLineText({LineKind::Address, top})
         + " are mirrored, equal as when a chip of half the size is read as this one, or the pin is open";
}

} // namespace

std::string MismatchLine(const ByteMismatch& mismatch)
{
    return Address(mismatch.Address) + " expected " + Hex(mismatch.Expected, 2) + " read " + Hex(mismatch.Read, 2);
}

std::vector<std::string> MismatchWarning(std::span<const ByteMismatch> mismatches, const std::string& listFile)
{
    // No mismatches means no warning at all, so the heading below never speaks of 0 bytes.
    if (mismatches.empty())
        return {};
    std::vector<std::string> lines = {
        "the wiring fits all but " + Count(mismatches.size(), "byte", "bytes")
        + " of the chip image, which the dump may have read wrong; read the chip again to check "
        + (mismatches.size() == 1 ? "it" : "them") + ":"};
    // The heading counts all mismatches, but only the first ShownListLines are spelled out;
    // CloseList accounts for the others.
    for (std::size_t k = 0; k < mismatches.size() && k < ShownListLines; ++k)
        lines.push_back("  " + MismatchLine(mismatches[k]));
    CloseList(lines, mismatches.size(), listFile.empty() ? ", all listed by --mismatches FILE" : ", all in " + listFile);
    return lines;
}

std::vector<std::string> UnstableWarning(const MergedReads& merged, std::span<const std::span<const std::uint8_t>> reads)
{
    if (merged.Unstable.empty())
        return {};
    std::vector<std::string> lines = {
        Count(merged.Unstable.size(), "address is", "addresses are") + " unstable: the " + std::to_string(reads.size())
        + " reads of the chip differ there, and each bit is taken as most of them read it:"};
    for (std::size_t k = 0; k < merged.Unstable.size() && k < ShownListLines; ++k) {
        const std::size_t address = merged.Unstable[k];
        std::string line = "  " + Address(address) + " read";
        // The same address indexes each read, so every read must be long enough to contain it. The
        // bytes appear in the order of `reads`.
        for (std::span<const std::uint8_t> read : reads)
            line.append(" ").append(Hex(read[address], 2));
        // With a vote for each bit, the byte taken can be one that no read gave: reads of 0x01,
        // 0x02 and 0x04 have no bit set in a majority, which makes 0x00.
        lines.push_back(line + " taken " + Hex(merged.Bytes[address], 2));
    }
    CloseList(lines, merged.Unstable.size(), "");
    return lines;
}

std::string ToleranceFailureText(const ToleranceFailure& failure, const ChipPinout& chip)
{
    // This reason comes first because it alone needs `chip`, to name the pins on which the two
    // wirings disagree.
    if (const auto* several = std::get_if<SeveralWiringsFit>(&failure))
        return "two wirings fit the images within the tolerance, one leaving "
             + Count(several->FirstMismatches, "byte", "bytes") + " of the chip image unexplained and the other "
             + std::to_string(several->SecondMismatches)
             + ", so neither is chosen; they differ where " + Differences(*several, chip);
    // Only NoWiring gets a wording of its own, since it has to say that leaving out the tolerated
    // bytes did not help either. The alternative is checked first because std::get throws when the
    // variant holds another one.
    if (std::holds_alternative<SearchFailure>(failure)
        && std::get<SearchFailure>(failure) == SearchFailure::NoWiring)
        return "no wiring of the address and data lines turns the CPU image into the chip image, not even with the "
               "tolerated bytes left out";
    return std::visit(
        [](const auto& reason) -> std::string {
            // The lambda is compiled for each alternative, including SeveralWiringsFit, which was
            // answered above and so never gets here at run time. The constexpr test keeps the
            // conversion to DetectionFailure from being compiled for that type.
            if constexpr (std::is_same_v<std::decay_t<decltype(reason)>, SeveralWiringsFit>)
                return {};
            else
                return DetectionFailureText(DetectionFailure{reason});
        },
        failure);
}

// The count serves twice, as the finding and as the value to pass: 3 mismatches lead to the advice
// "--tolerate 3".
std::string TolerateAdvice(std::size_t mismatches)
{
    return "one wiring fits all but " + Count(mismatches, "byte", "bytes")
         + " of the chip image, which the dump may have read wrong; --tolerate " + std::to_string(mismatches)
         + " accepts it and lists them";
}

std::vector<std::string> LineFaultLines(const LineFaultReport& report, const ChipPinout& chip)
{
    std::vector<std::string> lines;
    for (const LineFault& fault : report.Faults)
        lines.push_back(FaultLine(fault, chip));
    // Both lists must be present before they are dereferenced below; if either is absent, only the
    // fault lines are returned.
    if (!report.FoundAddressLines || !report.FoundDataLines)
        return lines;
    // All found lines go into this one string, address lines before data lines, each as a pin=line
    // pair after a space.
    std::string found = "with that fault allowed for, these lines are still found:";
    for (const FoundLine& line : *report.FoundAddressLines)
        found.append(" ").append(PinLine(chip, LineKind::Address, line));
    for (const FoundLine& line : *report.FoundDataLines)
        found.append(" ").append(PinLine(chip, LineKind::Data, line));
    lines.push_back(found);
    return lines;
}

} // namespace romwire::cli
