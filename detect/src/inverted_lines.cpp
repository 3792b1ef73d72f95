// SPDX-License-Identifier: GPL-3.0-or-later
// A wiring that inverts native address lines M and native data lines D
// turns the CPU image into chip[P(a) ^ M] = Q(cpu[a]) ^ D. So the chip image
// with both undone, chip[c ^ M] ^ D, is the chip image of the plain wiring
// P, Q, which the plain search finds. M and D are read off numbers that a
// plain wiring carries over from a CPU line to its native line, and that an
// inversion changes in a known way:
//  - a data bit's ones, and along each address line the ones of the two
//    halves, unordered, as the address lines may be inverted too: a data
//    inversion turns them into the zeros;
//  - along an address line, each data bit's ones and the ones in the upper
//    half: an address inversion swaps the halves.
// A line is inverted where the numbers fit the inverted CPU lines only.

#include "inverted_lines.h"

#include "byte_statistics.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace romwire {

namespace {

using search::ImageStats;

// Numbers of a line that a plain wiring keeps, as a sorted list.
using Signature = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Data bit `bit` as a plain wiring carries it over, or, with `inverted`,
// the same bit inverted: its ones, then each address line's two halves.
Signature BitSignature(const ImageStats& stats, int bit, bool inverted)
{
    const auto size = std::uint32_t(stats.Image.size());
    const std::uint32_t half = size / 2;
    const std::uint32_t ones = stats.Ones[std::size_t(bit)];
    Signature signature;
    for (int line = 0; line < stats.Lines; ++line) {
        std::uint32_t upper = stats.High[std::size_t(line)][std::size_t(bit)];
        std::uint32_t lower = ones - upper;
        if (inverted) {
            upper = half - upper;
            lower = half - lower;
        }
        signature.emplace_back(std::min(upper, lower), std::max(upper, lower));
    }
    std::sort(signature.begin(), signature.end());
    signature.emplace(signature.begin(), inverted ? size - ones : ones, 0);
    return signature;
}

// Address line `line` as a plain wiring carries it over, or inverted: each
// data bit's ones and its ones in the line's upper half.
Signature LineSignature(const ImageStats& stats, int line, bool inverted)
{
    Signature signature;
    for (int bit = 0; bit < DataLineLimit; ++bit) {
        const std::uint32_t ones = stats.Ones[std::size_t(bit)];
        const std::uint32_t upper = stats.High[std::size_t(line)][std::size_t(bit)];
        signature.emplace_back(ones, inverted ? ones - upper : upper);
    }
    std::sort(signature.begin(), signature.end());
    return signature;
}

// The native lines 0..count-1 of `chip` that only an inverted line of `cpu`
// fits, as a set of bits; none when some native line fits no line at all.
template <typename Of>
std::optional<std::uint32_t> InvertedLines(int count, Of signatureOf)
{
    std::uint32_t inverted = 0;
    for (int native = 0; native < count; ++native) {
        const Signature own = signatureOf(true, native, false);
        bool plain = false, flipped = false;
        for (int line = 0; line < count; ++line) {
            plain = plain || own == signatureOf(false, line, false);
            flipped = flipped || own == signatureOf(false, line, true);
        }
        if (!plain && !flipped)
            return std::nullopt;
        if (!plain)
            inverted |= std::uint32_t{1} << native;
    }
    return inverted;
}

} // namespace

std::optional<FittingWiring> FindInvertedWiring(const ImagePair& images)
{
    const int lines = images.AddressLineCount();
    const ImageStats cpu = search::MeasureBytes(images.Cpu(), lines);
    const ImageStats chip = search::MeasureBytes(images.Chip(), lines);
    const std::optional<std::uint32_t> data =
        InvertedLines(DataLineLimit, [&](bool ofChip, int bit, bool inverted) {
            return BitSignature(ofChip ? chip : cpu, bit, inverted);
        });
    if (!data)
        return std::nullopt;
    std::vector<std::uint8_t> undone(images.Chip().begin(), images.Chip().end());
    for (std::uint8_t& byte : undone)
        byte = static_cast<std::uint8_t>(byte ^ *data);
    const ImageStats plainData = search::MeasureBytes(undone, lines);
    const std::optional<std::uint32_t> address = InvertedLines(lines, [&](bool ofChip, int line, bool inverted) {
        return LineSignature(ofChip ? plainData : cpu, line, inverted);
    });
    if (!address || (*data == 0 && *address == 0))
        return std::nullopt;
    std::vector<std::uint8_t> plain(undone.size());
    for (std::size_t c = 0; c < plain.size(); ++c)
        plain[c] = undone[c ^ *address];
    Result<FittingWiring, SearchFailure> found = FindWiring(ImagePair::Of(images.Cpu(), plain).Value());
    if (!found)
        return std::nullopt;
    FittingWiring wiring = std::move(found).Value();
    wiring.Wiring.InvertedAddressLines = *address;
    wiring.Wiring.InvertedDataLines = *data;
    return wiring;
}

} // namespace romwire
