// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The remap between a word-wide image, the 16-bit words of a 16-bit data bus
// as pairs of bytes, and the image of one chip on that bus: an 8-bit chip
// that carries some eight of the bus's lines, or a 16-bit chip that carries
// all sixteen. The chip's address lines count words, so CPU A1 of a 68000
// reaches the chips' A0. Each chip's image is made in one pass, a piece at a
// time as it is written, and the word-wide image back from the chips' images
// the same way.

#include "byte_order.h"
#include "line_wiring.h"
#include "remap_plan.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace romwire {

// The CPU's data lines on a 16-bit bus.
inline constexpr int WordDataLines = 16;

// One chip on a 16-bit bus.
class WordRemapPlan {
public:
    // The plan for `choices`, a wiring of all the address columns (as
    // ChoicesOf gives one) whose address lines count words, and whose
    // DataLineCount native data lines (8 for an 8-bit chip, 16 for a 16-bit
    // chip) each take one of the CPU's lines D0..D15. The word-wide image
    // holds its words in `imageOrder`; a 16-bit chip's image holds its words
    // in `chipOrder`. Throws std::out_of_range for an AddressLineCount other
    // than 20, a DataLineCount other than 8 or 16, or a line outside 0..19
    // (address) or 0..15 (data).
    WordRemapPlan(const LineWiring& choices, ByteOrder imageOrder, ByteOrder chipOrder = ByteOrder::Little);

    // 1 for an 8-bit chip, 2 for a 16-bit chip.
    std::size_t ChipBytesPerWord() const { return chipBytes_; }

    // The length of the chip's image for a word-wide image of `imageSize`
    // bytes, an even number.
    std::size_t ChipSize(std::size_t imageSize) const { return imageSize / 2 * chipBytes_; }

    // The chip address that the word at word address `word` moves to: bit j
    // is bit choices.AddressSource[j] of it. Only bits 0..19 count.
    std::uint32_t TargetOf(std::size_t word) const { return targets_.TargetOf(word); }

    // The chip's word for the CPU's word `cpuWord`: bit j is bit
    // choices.DataSource[j] of it; an 8-bit chip's is below 256.
    std::uint16_t ChipWordOf(std::uint16_t cpuWord) const
    {
        return std::uint16_t(toChip_[0][cpuWord & 0xFFu] | toChip_[1][cpuWord >> 8]);
    }

    // The CPU's lines that the chip's word `chipWord` sets: bit
    // choices.DataSource[j] is set where its bit j is.
    std::uint16_t CpuWordOf(std::uint16_t chipWord) const
    {
        return std::uint16_t(toCpu_[0][chipWord & 0xFFu] | toCpu_[1][chipWord >> 8]);
    }

    // Whether no two word addresses below 2^20 share a target.
    bool OneToOne() const { return targets_.OneToOne(); }

    // The CPU's data lines that some native data line of the chip takes.
    std::uint16_t CpuLines() const { return cpuLines_; }

    // The chip's image for the word-wide image `image`, whose length must be
    // even: every word as ChipWordOf, at TargetOf its word address; where
    // addresses meet, the highest one's word stays, and addresses that none
    // reaches hold 0. Throws std::invalid_argument for an odd length, and
    // UserError (SetupDoesNotFit) with the first word that would leave the
    // chip's image.
    std::vector<std::uint8_t> Split(std::span<const std::uint8_t> image) const;

    // Outputs are made in pieces of this many bytes.
    static constexpr std::size_t PieceSize = std::size_t{64} << 10;

private:
    friend class WordSplitOutput;
    friend class WordMergeOutput;

    // Where the byte of CPU lines D7..D0 of a word stands in its pair.
    std::size_t ImageLowByte() const { return imageOrder_ == ByteOrder::Big ? 1 : 0; }
    std::size_t ChipLowByte() const { return chipOrder_ == ByteOrder::Big ? 1 : 0; }
    std::uint16_t ImageWord(const std::uint8_t* pair) const;
    void PutChipWord(std::uint8_t* at, std::uint16_t word) const;
    std::uint16_t ChipWord(const std::uint8_t* at) const;
    // Throws UserError (SetupDoesNotFit) when a word of `words` leaves them.
    void CheckFits(std::size_t words) const;

    // The moves of the words alone, as a byte remap moves bytes.
    RemapPlan targets_;
    std::size_t chipBytes_ = 1;
    ByteOrder imageOrder_;
    ByteOrder chipOrder_;
    std::uint16_t cpuLines_ = 0;
    std::array<std::array<std::uint16_t, 256>, 2> toChip_{}; // by the CPU word's low and high byte
    std::array<std::array<std::uint16_t, 256>, 2> toCpu_{};  // by the chip word's low and high byte
};

// One chip's image of a word-wide image, made a piece at a time as it is
// written. The chip's word for each CPU word is worked out first, in one
// pass and memory of the chip's size; the words are then moved as
// RemapOutput moves bytes.
class WordSplitOutput {
public:
    // Throws what WordRemapPlan::Split throws, or std::bad_alloc.
    WordSplitOutput(const WordRemapPlan& plan, std::span<const std::uint8_t> image);
    // A copy's moves would read the original's lanes.
    WordSplitOutput(const WordSplitOutput&) = delete;
    WordSplitOutput& operator=(const WordSplitOutput&) = delete;
    WordSplitOutput(WordSplitOutput&&) = default;
    WordSplitOutput& operator=(WordSplitOutput&&) = default;

    // The output's length, WordRemapPlan::ChipSize of the image's.
    std::size_t Size() const { return size_; }

    // Bytes of WordRemapPlan::Split(image) from `from` on, where the previous
    // piece ended (0 for the first) and below Size(): at least one, and at
    // most PieceSize times ChipBytesPerWord for a one-to-one plan. They stay
    // valid until the next call.
    std::span<const std::uint8_t> Piece(std::size_t from);

private:
    WordRemapPlan plan_;
    std::size_t size_ = 0;
    // For each byte of a chip word, low byte first: that byte of the chip's
    // word for every CPU word, at the CPU word's address; and its moves.
    std::vector<std::vector<std::uint8_t>> lanes_;
    std::vector<RemapOutput> moved_;
    std::vector<std::uint8_t> held_; // a 16-bit chip's piece, its two bytes interleaved
};

// The word-wide image that the CPU reads from the chips of one bus, made a
// piece at a time: each word is the CPU lines that every chip's word at
// TargetOf its address sets (CpuWordOf), held in the first plan's image
// order.
class WordMergeOutput {
public:
    // Needs plans that are OneToOne, of one image order, and as many chip
    // images, each WordRemapPlan::ChipSize of one image size; throws
    // std::invalid_argument otherwise. The plans and images must outlive the
    // output.
    WordMergeOutput(std::span<const WordRemapPlan> plans, std::span<const std::span<const std::uint8_t>> chips);

    // The word-wide image's length.
    std::size_t Size() const { return size_; }

    // Bytes of the word-wide image from `from` on, where the previous piece
    // ended (0 for the first) and below Size(): between one and PieceSize.
    // They stay valid until the next call.
    std::span<const std::uint8_t> Piece(std::size_t from);

private:
    std::span<const WordRemapPlan> plans_;
    std::span<const std::span<const std::uint8_t>> chips_;
    std::size_t size_ = 0;
    std::vector<std::uint8_t> held_;
};

} // namespace romwire
