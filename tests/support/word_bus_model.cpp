// SPDX-License-Identifier: GPL-3.0-or-later
#include "word_bus_model.h"

#include <algorithm>
#include <numeric>

namespace romwire::test {

namespace {

// Models chips that share a 16-bit bus, one word at a time. SplitByMeaning takes from each word
// the bits that one chip carries and stores them at that chip's own address; MergeByMeaning
// reverses this over all chips. In a BusChip, entry j of Address or Data names the bus line on the
// chip's line j, and both directions read it the same way. CrossedPair makes two such chips with
// random wirings.
unsigned Bit(unsigned value, int n)
{
    return (value >> n) & 1u;
}

unsigned WordAt(const std::vector<std::uint8_t>& bytes, std::size_t word, ByteOrder order)
{
    const unsigned first = bytes[2 * word];
    const unsigned second = bytes[2 * word + 1];
    // Bytes 12 34 give 0x1234 in big order and 0x3412 in the other.
    return order == ByteOrder::Big ? first << 8 | second : second << 8 | first;
}

std::size_t Moved(std::size_t address, const std::vector<int>& lines)
{
    std::size_t target = 0;
    // With lines {1, 0}, address 1 has its bit 0 moved to bit 1 and becomes 2.
    for (std::size_t j = 0; j < lines.size(); ++j)
        target |= std::size_t(Bit(unsigned(address), lines[j])) << j;
    return target;
}

} // namespace

std::vector<std::uint8_t> SplitByMeaning(const std::vector<std::uint8_t>& image, ByteOrder order, const BusChip& chip)
{
    const std::size_t words = image.size() / 2;
    // Bytes per chip word: 1 for eight data lines, 2 for sixteen. Addresses count words, so they
    // are multiplied by this to index bytes.
    const std::size_t width = chip.Data.size() / 8;
    std::vector<std::uint8_t> out(words * width, 0);
    for (std::size_t i = 0; i < words; ++i) {
        const unsigned word = WordAt(image, i, order);
        unsigned value = 0;
        for (std::size_t j = 0; j < chip.Data.size(); ++j)
            value |= Bit(word, chip.Data[j]) << j;
        const std::size_t at = Moved(i, chip.Address) * width;
        // A wide chip's value is stored low byte first whatever `order` says; `order` applies only
        // to the CPU image.
        for (std::size_t b = 0; b < width; ++b)
            out[at + b] = std::uint8_t(value >> (8 * b));
    }
    return out;
}

std::vector<std::uint8_t> MergeByMeaning(const std::vector<BusChip>& chips,
                                         const std::vector<std::vector<std::uint8_t>>& images, ByteOrder order)
{
    // The word count comes from the first chip, so there must be at least one, and every image
    // must hold as many words.
    const std::size_t words = images[0].size() / (chips[0].Data.size() / 8);
    std::vector<std::uint8_t> out(2 * words, 0);
    for (std::size_t i = 0; i < words; ++i) {
        unsigned word = 0;
        for (std::size_t c = 0; c < chips.size(); ++c) {
            const std::size_t width = chips[c].Data.size() / 8;
            const std::size_t at = Moved(i, chips[c].Address) * width;
            unsigned value = 0;
            for (std::size_t b = 0; b < width; ++b)
                value |= unsigned(images[c][at + b]) << (8 * b);
            // The reverse of the split: chip bit j returns to word bit Data[j]. Bits are only ever
            // set, so each word line should belong to one chip, and a line that no chip carries
            // reads 0.
            for (std::size_t j = 0; j < chips[c].Data.size(); ++j)
                word |= Bit(value, int(j)) << chips[c].Data[j];
        }
        out[2 * i] = std::uint8_t(order == ByteOrder::Big ? word >> 8 : word);
        out[2 * i + 1] = std::uint8_t(order == ByteOrder::Big ? word : word >> 8);
    }
    return out;
}

std::vector<BusChip> CrossedPair(int addressLines, std::mt19937& random)
{
    // Both chips draw from one shuffle of the 16 data lines, so together they carry each line
    // exactly once, and either may mix lines of both halves of the word.
    std::vector<int> data(16);
    std::iota(data.begin(), data.end(), 0);
    std::shuffle(data.begin(), data.end(), random);
    std::vector<BusChip> pair(2);
    for (std::size_t c = 0; c < 2; ++c) {
        // Each chip gets its own address shuffle, so the two usually hold the same word at
        // different addresses.
        pair[c].Address.resize(std::size_t(addressLines));
        std::iota(pair[c].Address.begin(), pair[c].Address.end(), 0);
        std::shuffle(pair[c].Address.begin(), pair[c].Address.end(), random);
        // The first chip takes entries 0 to 7 of the shuffle, the second 8 to 15.
        pair[c].Data.assign(data.begin() + std::ptrdiff_t(8 * c), data.begin() + std::ptrdiff_t(8 * c + 8));
    }
    return pair;
}

} // namespace romwire::test
