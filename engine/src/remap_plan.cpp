// SPDX-License-Identifier: GPL-3.0-or-later
#include "remap_plan.h"

#include "user_error.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace romwire {

namespace {

// Only A0..A19 exist, so the addresses of an image past 1 MiB fold.
constexpr std::size_t AddressSpace = std::size_t{1} << AddressLineLimit;
constexpr std::size_t Block = AddressBitMap::HalfValues;
constexpr std::size_t CacheLine = 64;

[[noreturn]] void DoesNotFit(std::size_t address, std::uint32_t target, std::size_t size)
{
    throw UserError::DoesNotFit({address, target, size});
}

} // namespace

RemapPlan::RemapPlan(const LineWiring& choices)
{
    if (choices.AddressLineCount != AddressLineLimit || choices.DataLineCount != DataLineLimit)
        throw std::out_of_range("a remap takes a line for every column");
    if (choices.InvertedAddressLines >> AddressLineLimit != 0 || choices.InvertedDataLines >> DataLineLimit != 0)
        throw std::out_of_range("an inverted line outside the columns");
    std::bitset<AddressLineLimit> taken;
    for (std::size_t j = 0; j < choices.AddressSource.size(); ++j) {
        const int line = choices.AddressSource[j];
        if (line < 0 || line >= AddressLineLimit)
            throw std::out_of_range("address line " + std::to_string(line) + " out of range");
        // Bit j of the target is bit `line` of the address.
        targets_.Add(line, std::uint32_t{1} << j);
        if ((choices.InvertedAddressLines >> j) & 1u)
            targets_.Flip(line, std::uint32_t{1} << j);
        taken.set(std::size_t(line));
    }
    lines_ = int(taken.count());
    flips_ = choices.InvertedAddressLines;
    oneToOne_ = lines_ == AddressLineLimit;
    if (oneToOne_)
        for (std::size_t j = 0; j < choices.AddressSource.size(); ++j)
            sources_.Add(int(j), std::uint32_t{1} << choices.AddressSource[j]);
    for (std::size_t j = 0; j < std::size_t(choices.DataLineCount); ++j) {
        const int line = choices.DataSource[j];
        if (line < 0 || line >= DataLineLimit)
            throw std::out_of_range("data line " + std::to_string(line) + " out of range");
        for (unsigned v = 0; v < bytes_.size(); ++v)
            bytes_[v] =
                static_cast<std::uint8_t>(bytes_[v] | (((v >> line) ^ (choices.InvertedDataLines >> j)) & 1u) << j);
    }
    for (std::size_t v = 0; v < AddressBitMap::HalfValues; ++v)
        lowMax_ = std::max(lowMax_, targets_.Low(v));
}

std::optional<std::size_t> RemapPlan::FirstAddressOutside(std::size_t size) const
{
    for (std::size_t base = 0; base < size; base += Block) {
        const std::uint32_t high = targets_.High(base);
        // The two halves set different bits, so a block's largest target is
        // its high part plus the largest low part.
        if (std::size_t(high) + lowMax_ < size && base + Block <= size)
            continue;
        const std::size_t end = std::min(size, base + Block);
        for (std::size_t address = base; address < end; ++address)
            if (TargetOf(address) >= size)
                return address;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> RemapPlan::Remap(std::span<const std::uint8_t> image) const
{
    const std::size_t size = image.size();
    if (const std::optional<std::size_t> outside = FirstAddressOutside(size))
        DoesNotFit(*outside, TargetOf(*outside), size);
    std::vector<std::uint8_t> output(size, 0);
    RemapHead(image, std::span(output).first(std::min(size, AddressSpace)));
    return output;
}

void RemapPlan::RemapHead(std::span<const std::uint8_t> image, std::span<std::uint8_t> head) const
{
    const std::size_t size = image.size();
    if (head.size() != std::min(size, AddressSpace))
        throw std::logic_error("the head of a remap is its first 2^20 bytes");
    const std::uint8_t* in = image.data();
    std::uint8_t* out = head.data();
    // Ascending, so that where addresses meet the highest one's byte stays.
    for (std::size_t address = size > AddressSpace ? size - AddressSpace : 0; address < size;) {
        const std::uint32_t high = targets_.High(address);
        const std::size_t end = std::min(size, (address / Block + 1) * Block);
        for (; address < end; ++address)
            out[high | targets_.Low(address)] = bytes_[in[address]];
    }
}

void RemapPlan::RemapPiece(std::span<const std::uint8_t> image, std::size_t from,
                           std::span<std::uint8_t> piece) const
{
    const std::size_t size = image.size();
    if (!oneToOne_ || from % PieceSize != 0 || from >= size || piece.size() != std::min(PieceSize, size - from)
        || FirstAddressOutside(size))
        throw std::logic_error("a piece needs a one-to-one plan that fits and a whole piece of the output");
    if (from >= AddressSpace) {
        std::fill(piece.begin(), piece.end(), std::uint8_t{0});
        return;
    }
    // The addresses that land in the piece are those whose bits that make
    // the target's bits from 16 on are fixed, before the inverted lines flip
    // them; visited in ascending order, they read the image forwards, and
    // the piece stays in the cache.
    const std::size_t fixed = sources_(from ^ (flips_ & ~(PieceSize - 1)));
    const std::size_t free = (AddressSpace - 1) & ~std::size_t(sources_(AddressSpace - PieceSize));
    const std::size_t freeLow = free % Block;
    const std::size_t freeHigh = free - freeLow;
    std::array<std::uint32_t, Block> lows{};   // the low halves of those addresses
    std::array<std::uint32_t, Block> places{}; // where each one's low half puts its byte in the piece
    std::size_t count = 0;
    for (std::size_t rest = 0;;) {
        lows[count] = std::uint32_t(rest | fixed % Block);
        places[count] = targets_.Low(lows[count]) % PieceSize;
        ++count;
        rest = (rest - freeLow) & freeLow;
        if (rest == 0)
            break;
    }
    const std::uint8_t* in = image.data();
    std::uint8_t* out = piece.data();
    auto visit = [&](auto folds) {
        for (std::size_t rest = 0;;) {
            const std::size_t base = rest | (fixed - fixed % Block);
            const std::uint32_t high = targets_.High(base) % PieceSize;
            // The image is read from memory, not the cache: ask for the
            // next block's lines while this one is moved.
            const std::size_t next = ((rest - freeHigh) & freeHigh) | (fixed - fixed % Block);
            if constexpr (!decltype(folds)::value)
                for (std::size_t line = 0; line < Block && next + line < size; line += CacheLine)
                    __builtin_prefetch(in + next + line);
            std::size_t inside = count;
            while (base + Block > size && inside > 0 && base + lows[inside - 1] >= size)
                --inside;
            for (std::size_t k = 0; k < inside; ++k) {
                std::size_t address = base + lows[k];
                // The survivor of a fold: the highest address below the size
                // that equals this one modulo 2^20.
                if constexpr (decltype(folds)::value)
                    address += (size - 1 - address) / AddressSpace * AddressSpace;
                out[high | places[k]] = bytes_[in[address]];
            }
            rest = (rest - freeHigh) & freeHigh;
            if (rest == 0 || base >= size)
                break;
        }
    };
    if (size > AddressSpace)
        visit(std::true_type{});
    else
        visit(std::false_type{});
}

std::size_t RemapPlan::OverwrittenBytes(std::size_t size) const
{
    // From 2^20 bytes on every target that the lines can give is reached.
    if (size >= AddressSpace)
        return size - (std::size_t{1} << lines_);
    if (oneToOne_)
        return 0;
    std::vector<bool> reached(AddressSpace, false);
    std::size_t overwritten = 0;
    for (std::size_t address = 0; address < size; ++address) {
        const std::uint32_t target = TargetOf(address);
        overwritten += reached[target];
        reached[target] = true;
    }
    return overwritten;
}

RemapOutput::RemapOutput(const RemapPlan& plan, std::span<const std::uint8_t> image) : plan_(plan), image_(image)
{
    const std::size_t size = image.size();
    if (const std::optional<std::size_t> outside = plan.FirstAddressOutside(size))
        DoesNotFit(*outside, plan.TargetOf(*outside), size);
    held_.resize(plan.OneToOne() ? std::min(size, PieceSize) : std::min(size, AddressSpace));
    if (!plan.OneToOne())
        plan.RemapHead(image, held_);
}

std::span<const std::uint8_t> RemapOutput::Piece(std::size_t from)
{
    static constexpr std::array<std::uint8_t, PieceSize> Zeros{};
    const std::size_t left = image_.size() - from;
    if (plan_.OneToOne()) {
        const std::span<std::uint8_t> piece = std::span(held_).first(std::min(left, PieceSize));
        plan_.RemapPiece(image_, from, piece);
        return piece;
    }
    if (from < held_.size())
        return std::span<const std::uint8_t>(held_).subspan(from);
    return std::span(Zeros).first(std::min(left, PieceSize));
}

} // namespace romwire
