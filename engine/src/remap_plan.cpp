#include "remap_plan.h"

#include "user_error.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace romwire {

namespace {

[[noreturn]] void DoesNotFit(std::size_t address, std::uint32_t target, std::size_t size)
{
    throw UserError::DoesNotFit({address, target, size});
}

} // namespace

RemapPlan::RemapPlan(const LineWiring& choices)
{
    if (choices.AddressLineCount != AddressLineLimit || choices.DataLineCount != DataLineLimit)
        throw std::out_of_range("a remap takes a line for every column");
    for (std::size_t j = 0; j < choices.AddressSource.size(); ++j) {
        const int line = choices.AddressSource[j];
        if (line < 0 || line >= AddressLineLimit)
            throw std::out_of_range("address line " + std::to_string(line) + " out of range");
        // Bit j of the target is bit `line` of the address.
        targets_.Add(line, std::uint32_t{1} << j);
    }
    for (std::size_t j = 0; j < std::size_t(choices.DataLineCount); ++j) {
        const int line = choices.DataSource[j];
        if (line < 0 || line >= DataLineLimit)
            throw std::out_of_range("data line " + std::to_string(line) + " out of range");
        for (unsigned v = 0; v < bytes_.size(); ++v)
            bytes_[v] = static_cast<std::uint8_t>(bytes_[v] | ((v >> line) & 1u) << j);
    }
    for (std::size_t v = 0; v < AddressBitMap::HalfValues; ++v)
        lowMax_ = std::max(lowMax_, targets_.Low(v));
}

std::optional<std::size_t> RemapPlan::FirstAddressOutside(std::size_t size) const
{
    constexpr std::size_t Block = AddressBitMap::HalfValues;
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
    const std::uint8_t* in = image.data();
    std::uint8_t* out = output.data();
    constexpr std::size_t Block = AddressBitMap::HalfValues;
    for (std::size_t base = 0; base < size; base += Block) {
        const std::uint32_t high = targets_.High(base);
        const std::size_t count = std::min(Block, size - base);
        // Ascending, so that where addresses meet the highest one's byte stays.
        for (std::size_t k = 0; k < count; ++k)
            out[high | targets_.Low(k)] = bytes_[in[base + k]];
    }
    return output;
}

} // namespace romwire
