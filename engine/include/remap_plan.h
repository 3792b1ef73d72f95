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
    // DataLineCount other than 8, or a line outside 0..19 (address) or 0..7
    // (data).
    explicit RemapPlan(const LineWiring& choices);

    // The address that the byte at `address` moves to: bit j is bit
    // choices.AddressSource[j] of the address. Only bits 0..19 of an address
    // count, as the bit tables hold no more, so addresses 2^20 apart move
    // alike.
    std::uint32_t TargetOf(std::size_t address) const { return targets_(address); }

    // The byte that `byte` becomes: bit j is bit choices.DataSource[j] of it.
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

private:
    AddressBitMap targets_; // each address's target
    std::array<std::uint8_t, 256> bytes_{};
    std::uint32_t lowMax_ = 0; // the largest target that bits 0..9 of an address give
};

} // namespace romwire
