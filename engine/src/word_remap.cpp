// SPDX-License-Identifier: GPL-3.0-or-later
#include "word_remap.h"

#include "user_error.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

namespace romwire {

namespace {

// The address columns of `choices`, with the data lines of a byte remap,
// which a word plan does not use.
LineWiring AddressPart(const LineWiring& choices)
{
    // RemapPlan accepts only a full set of byte data lines, so a 16-line choice cannot be passed
    // on as it is. Native data lines also leave each byte's value alone: the address plan only
    // moves bytes, and the word tables do the bit work.
    LineWiring part = NativeWiring(AddressLineLimit);
    part.AddressLineCount = choices.AddressLineCount;
    part.AddressSource = choices.AddressSource;
    return part;
}

} // namespace

WordRemapPlan::WordRemapPlan(const LineWiring& choices, ByteOrder imageOrder, ByteOrder chipOrder)
    : targets_(AddressPart(choices)), imageOrder_(imageOrder), chipOrder_(chipOrder)
{
    if (choices.DataLineCount != DataLineLimit && choices.DataLineCount != WordDataLines)
        throw std::out_of_range("a word remap takes 8 or 16 data lines");
    chipBytes_ = std::size_t(choices.DataLineCount) / 8;
    for (std::size_t j = 0; j < std::size_t(choices.DataLineCount); ++j) {
        const int line = choices.DataSource[j];
        if (line < 0 || line >= WordDataLines)
            throw std::out_of_range("data line " + std::to_string(line) + " out of range");
        // Gathers the CPU data lines this chip uses; a line chosen twice sets the same bit once.
        cpuLines_ = std::uint16_t(cpuLines_ | 1u << line);
        // Chip bit j is CPU bit `line`: set from the CPU word's byte that
        // holds that line, and back from the chip word's byte that holds j.
        for (unsigned v = 0; v < 256; ++v) {
            std::uint16_t& chip = toChip_[std::size_t(line) / 8][v];
            chip = std::uint16_t(chip | ((v >> (line % 8)) & 1u) << j);
            std::uint16_t& cpu = toCpu_[j / 8][v];
            cpu = std::uint16_t(cpu | ((v >> (j % 8)) & 1u) << line);
        }
    }
}

std::uint16_t WordRemapPlan::ImageWord(const std::uint8_t* pair) const
{
    // `low` is the index of the low byte in the pair, so 1 - low is the high one. Bytes 0x12, 0x34
    // with low = 1 make 0x1234.
    const std::size_t low = ImageLowByte();
    return std::uint16_t(pair[low] | pair[1 - low] << 8);
}

void WordRemapPlan::PutChipWord(std::uint8_t* at, std::uint16_t word) const
{
    // A chip of 8 lines holds one byte per word, so byte order plays no part.
    if (chipBytes_ == 1) {
        at[0] = std::uint8_t(word);
        return;
    }
    const std::size_t low = ChipLowByte();
    at[low] = std::uint8_t(word);
    at[1 - low] = std::uint8_t(word >> 8);
}

std::uint16_t WordRemapPlan::ChipWord(const std::uint8_t* at) const
{
    if (chipBytes_ == 1)
        return at[0];
    const std::size_t low = ChipLowByte();
    return std::uint16_t(at[low] | at[1 - low] << 8);
}

void WordRemapPlan::CheckFits(std::size_t words) const
{
    // Addresses and sizes count words here, not bytes, and so do the numbers in the error.
    if (const std::optional<std::size_t> outside = targets_.FirstAddressOutside(words))
        throw UserError::DoesNotFit({*outside, TargetOf(*outside), words});
}

std::vector<std::uint8_t> WordRemapPlan::Split(std::span<const std::uint8_t> image) const
{
    WordSplitOutput output(*this, image);
    std::vector<std::uint8_t> chip;
    chip.reserve(output.Size());
    // The bytes gathered so far are the next piece's start, so pieces are asked for in order and
    // without gaps.
    while (chip.size() < output.Size()) {
        const std::span<const std::uint8_t> piece = output.Piece(chip.size());
        chip.insert(chip.end(), piece.begin(), piece.end());
    }
    return chip;
}

WordSplitOutput::WordSplitOutput(const WordRemapPlan& plan, std::span<const std::uint8_t> image)
    : plan_(plan), size_(plan.ChipSize(image.size()))
{
    if (image.size() % 2 != 0)
        throw std::invalid_argument("a word-wide image holds whole words");
    const std::size_t words = image.size() / 2;
    // One lane per chip byte, each with one byte per word, so that the byte-wise address plan can
    // move it with word addresses.
    lanes_.assign(plan.chipBytes_, std::vector<std::uint8_t>(words));
    const std::uint8_t* in = image.data();
    const std::size_t low = plan.ImageLowByte();
    const auto& toChip = plan.toChip_;
    std::uint8_t* first = lanes_[0].data();
    // Even a one-byte chip needs both lookups, since its eight lines may come from either half of
    // the CPU word.
    if (lanes_.size() == 1)
        for (std::size_t word = 0; word < words; ++word)
            first[word] = std::uint8_t(toChip[0][in[2 * word + low]] | toChip[1][in[2 * word + 1 - low]]);
    else
        for (std::size_t word = 0; word < words; ++word) {
            const std::uint16_t chip = plan.ChipWordOf(plan.ImageWord(in + 2 * word));
            first[word] = std::uint8_t(chip);
            lanes_[1][word] = std::uint8_t(chip >> 8);
        }
    // The data bits are translated before anything moves. Each mover reads from its lane, so
    // lanes_ must be filled by now and not be resized afterwards. A wiring that sends a word
    // outside the chip is refused here.
    moved_.reserve(lanes_.size());
    for (const std::vector<std::uint8_t>& lane : lanes_)
        moved_.emplace_back(plan.targets_, lane);
}

std::span<const std::uint8_t> WordSplitOutput::Piece(std::size_t from)
{
    // A single lane is already the chip's content and needs no interleaving.
    if (moved_.size() == 1)
        return moved_[0].Piece(from);
    // Each lane's moves give as many words from the same place.
    const std::span<const std::uint8_t> low = moved_[0].Piece(from / 2);
    const std::span<const std::uint8_t> high = moved_[1].Piece(from / 2);
    // Two lane bytes make one chip word, hence half the offset going in and twice the length
    // coming out. The result lies in held_, so the next call overwrites it.
    held_.resize(2 * low.size());
    for (std::size_t word = 0; word < low.size(); ++word)
        plan_.PutChipWord(held_.data() + 2 * word, std::uint16_t(low[word] | high[word] << 8));
    return held_;
}

WordMergeOutput::WordMergeOutput(std::span<const WordRemapPlan> plans,
                                 std::span<const std::span<const std::uint8_t>> chips)
    : plans_(plans), chips_(chips)
{
    if (plans.empty() || plans.size() != chips.size())
        throw std::invalid_argument("a merge takes one image per chip");
    // The first chip sets the word count, and the loop below holds every other chip to it.
    const std::size_t words = chips[0].size() / plans[0].ChipBytesPerWord();
    for (std::size_t c = 0; c < plans.size(); ++c)
        if (!plans[c].OneToOne() || plans[c].imageOrder_ != plans[0].imageOrder_
            || chips[c].size() != plans[c].ChipSize(2 * words))
            throw std::invalid_argument("a merge needs one-to-one plans of one order and chips of one size");
    // Piece indexes the chips by TargetOf without a check of its own; this is what keeps those
    // reads inside them.
    for (const WordRemapPlan& plan : plans)
        plan.CheckFits(words);
    size_ = 2 * words;
    held_.resize(std::min(size_, WordRemapPlan::PieceSize));
}

std::span<const std::uint8_t> WordMergeOutput::Piece(std::size_t from)
{
    const std::span<std::uint8_t> piece = std::span(held_).first(std::min(held_.size(), size_ - from));
    const std::size_t low = plans_[0].ImageLowByte();
    for (std::size_t at = 0; at < piece.size(); at += 2) {
        const std::size_t word = (from + at) / 2;
        std::uint16_t cpu = 0;
        for (std::size_t c = 0; c < plans_.size(); ++c) {
            const WordRemapPlan& plan = plans_[c];
            // The target counts words, so it is scaled by the chip's bytes per word: word 5 of a
            // 16-line chip starts at byte 10.
            cpu = std::uint16_t(cpu | plan.CpuWordOf(plan.ChipWord(chips_[c].data() + plan.TargetOf(word) * plan.chipBytes_)));
        }
        piece[at + low] = std::uint8_t(cpu);
        piece[at + 1 - low] = std::uint8_t(cpu >> 8);
    }
    return piece;
}

} // namespace romwire
