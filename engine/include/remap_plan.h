// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The remap of a whole image in one pass, straight from the final column
// choices: the bytes that RemapSession builds through its bit tables, in
// memory proportional to the image. The command line remaps with it; the
// window keeps the session, whose tables are its data model.

#include "address_bit_map.h"
#include "line_wiring.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace romwire {

class RemapPlan {
public:
    // The plan for `choices`, a wiring of all the columns as the session's
    // choices are (ChoicesOf gives one for a chip's wiring). Throws
    // std::out_of_range for an AddressLineCount other than 20, a
    // DataLineCount other than 8, a line outside 0..19 (address) or 0..7
    // (data), or an inverted line outside them.
    explicit RemapPlan(const LineWiring& choices);

    // The address that the byte at `address` moves to: bit j is bit
    // choices.AddressSource[j] of the address, flipped where native line j
    // is inverted. Only bits 0..19 of an address count, as the bit tables
    // hold no more, so addresses 2^20 apart move alike.
    std::uint32_t TargetOf(std::size_t address) const { return targets_(address); }

    // The byte that `byte` becomes: bit j is bit choices.DataSource[j] of it,
    // flipped where native data line j is inverted.
    std::uint8_t ByteOf(std::uint8_t byte) const { return bytes_[byte]; }

    // The first address of an image of `size` bytes whose byte would move
    // to an address at or beyond its end, or none when every byte stays
    // inside the image.
    std::optional<std::size_t> FirstAddressOutside(std::size_t size) const;

    // The output image for `image`, exactly as RemapSession::BuildOutput
    // builds it with the same choices: every byte as ByteOf, at TargetOf its
    // address; where addresses meet, the highest one's byte stays, and
    // addresses that none reaches hold 0. Throws UserError
    // (SetupDoesNotFit) with the first byte that would leave the image.
    std::vector<std::uint8_t> Remap(std::span<const std::uint8_t> image) const;

    // Whether no two addresses below 2^20 share a target: every address
    // column takes a line of its own.
    bool OneToOne() const { return oneToOne_; }

    // How many bytes of an image of `size` bytes land where a byte of a
    // lower address already went.
    std::size_t OverwrittenBytes(std::size_t size) const;

    // Outputs are made in pieces of this many targets.
    static constexpr std::size_t PieceSize = std::size_t{64} << 10;

    // Writes bytes `from` to `from + piece.size()` of Remap(image) into
    // `piece`, reading only the bytes that land there, in ascending order.
    // Needs OneToOne(), no address outside the image, `from` a multiple of
    // PieceSize and the piece as long as that or the rest of the output;
    // throws std::logic_error otherwise.
    void RemapPiece(std::span<const std::uint8_t> image, std::size_t from, std::span<std::uint8_t> piece) const;

    // Writes the first min(image.size(), 2^20) bytes of Remap(image), which
    // are all that can be other than 0, into `head`, which must be that long
    // and hold zeros. Only the last 2^20 addresses are read, as every byte
    // below them is overwritten. Needs no address outside the image.
    void RemapHead(std::span<const std::uint8_t> image, std::span<std::uint8_t> head) const;

private:
    AddressBitMap targets_; // each address's target
    AddressBitMap sources_; // for a one-to-one plan, each target's address
    bool oneToOne_ = false;
    int lines_ = 0; // how many address lines the targets take
    std::uint32_t flips_ = 0; // the inverted address lines: the bits flipped in every target
    std::array<std::uint8_t, 256> bytes_{};
    std::uint32_t lowMax_ = 0; // the largest target that bits 0..9 of an address give
};

// The output of a plan for one image, made a piece at a time as it is
// written. A one-to-one plan gathers each piece from the image and needs no
// room for the whole output; any other remaps the first 2^20 bytes first,
// as the rest are zeros.
class RemapOutput {
public:
    static constexpr std::size_t PieceSize = RemapPlan::PieceSize;

    // Throws UserError (SetupDoesNotFit) as RemapPlan::Remap does, or
    // std::bad_alloc. `image` must outlive the output.
    RemapOutput(const RemapPlan& plan, std::span<const std::uint8_t> image);

    // The output's length, the image's.
    std::size_t Size() const { return image_.size(); }

    // Bytes of RemapPlan::Remap(image) from `from` on, where the previous
    // piece ended (0 for the first) and below Size(): at least one, and at
    // most PieceSize for a one-to-one plan. They stay valid until the next
    // call.
    std::span<const std::uint8_t> Piece(std::size_t from);

private:
    RemapPlan plan_;
    std::span<const std::uint8_t> image_;
    std::vector<std::uint8_t> held_; // the piece gathered last, or the remapped first 2^20 bytes
};

} // namespace romwire
