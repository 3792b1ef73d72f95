// SPDX-License-Identifier: GPL-3.0-or-later
// How the wiring is found.
//
// A wiring moves every byte to another address by permuting the address bits
// and permutes the bits inside every byte; it never changes what a line "sees".
// So for every CPU address line we measure things that such a move carries
// over unchanged to the native line whose pin the CPU line reaches, and the
// same for the data lines:
//  - along each address line, the histogram of its edges (the byte pairs at
//    the addresses x and x + 2^line), each pair taken only up to a permutation
//    of its bits, which the three numbers popcount(a), popcount(b) and
//    popcount(a xor b) describe exactly;
//  - per address line and data bit, how many bytes on the line's upper half
//    have the bit set and how many edges flip it; per data bit, its count by
//    the popcount of the byte and how often it is set together with each
//    other bit.
// Lines get colours from these numbers and the colours are refined against
// each other (colour refinement, as in graph isomorphism) on both images at
// once. The edge histograms are the dearest to measure, so they are taken
// only for the lines that the other numbers leave in a class with others,
// which for most images, probes among them, is none. A CPU line must go to
// a native line of its own colour; when all colours are single, the address
// wiring is known, and the data wiring follows by comparing the bit columns
// of the moved CPU image with those of the chip image. A class of several
// equal colours is settled by pinning one CPU line to one native line at a
// time and refining again, this time also by the bits of the pinned lines,
// with backtracking; most images never need it, and lines that the image
// does not depend on are never branched on, since any order of them is as
// good as another. Every candidate is checked on all bytes, which is the
// proof; the caller checks it once more through the engine.
//
// Colours are 64-bit hashes of the measured numbers, and hashes can collide.
// A collision can only give two lines that differ the same colour, never two
// lines that are alike different colours, since equal numbers always hash
// equal: it merges classes. A merged class costs more branching, and a pair
// of merged lines is tried and found not to change places, but no wiring
// that fits is ever ruled out and none that does not fit is ever returned,
// since every candidate is checked on all bytes. So the colours decide how
// much work the search does, never what it finds.
//
// Lines that the images cannot tell apart are found the same way. Two lines
// of one colour class can change places exactly when some other wiring that
// fits puts one where the first wiring put the other; that wiring is first
// tried as a plain exchange, then searched for with the pair pinned. Every
// wiring found joins the lines it moves, data lines included, and data bits
// whose columns are equal in every byte are joined at once.

#include "wiring_search.h"

#include "byte_statistics.h"
#include "colour_refinement.h"
#include "line_groups.h"
#include "searcher.h"

#include <bit>
#include <vector>

namespace romwire {

using namespace search;

namespace {

// One wiring that fits, searched for from the refined colours, or none.
std::optional<LineWiring> FindOneWiring(Searcher& searcher, Colours& cpuColours, Colours& chipColours)
{
    std::vector<Pinned> pinned;
    if (!searcher.Refine(cpuColours, chipColours))
        return std::nullopt;
    return searcher.Explore(cpuColours, chipColours, pinned);
}

} // namespace

Result<ImagePair, DetectionFailure> ImagePair::Of(std::span<const std::uint8_t> cpu, std::span<const std::uint8_t> chip)
{
    if (cpu.size() != chip.size())
        return DetectionFailure{ImageSizesDiffer{cpu.size(), chip.size()}};
    const std::size_t size = cpu.size();
    if (size == 0 || size > (std::size_t{1} << AddressLineLimit) || !std::has_single_bit(size))
        return DetectionFailure{ImageSizeHasNoWiring{size}};
    return ImagePair(cpu, chip, std::countr_zero(size));
}

Result<FittingWiring, SearchFailure> FindWiring(const ImagePair& images, std::int64_t workLimit)
{
    const int lines = images.AddressLineCount();
    // An image against itself, as a probe is tried, is measured once.
    const bool itself = images.Cpu().data() == images.Chip().data();
    ImageStats cpu;
    ImageStats chipOfItsOwn;
    ImageStats& chip = itself ? cpu : chipOfItsOwn;
    cpu = MeasureBytes(images.Cpu(), lines);
    if (!itself)
        chipOfItsOwn = MeasureBytes(images.Chip(), lines);
    if (cpu.Popcounts != chip.Popcounts)
        return SearchFailure::BitCountsDiffer;

    Searcher searcher(cpu, chip, workLimit);
    Colours cpuColours = FirstColours(cpu);
    Colours chipColours = FirstColours(chip);
    if (searcher.Refine(cpuColours, chipColours))
        TellApartByEdges(cpu, chip, itself, cpuColours, chipColours);
    const std::optional<LineWiring> first = FindOneWiring(searcher, cpuColours, chipColours);
    if (!first)
        return searcher.LimitReached() ? SearchFailure::LimitReached : SearchFailure::NoWiring;
    return WithLineGroups(searcher, cpuColours, chipColours, *first);
}

} // namespace romwire
