// SPDX-License-Identifier: GPL-3.0-or-later
// Several reads of one chip merged bit by bit, so that a bit which one read
// gets wrong is outvoted by the others.

#include "real_dumps.h"

#include <stdexcept>

namespace romwire {

MergedReads MergeReads(std::span<const std::span<const std::uint8_t>> reads)
{
    if (reads.empty())
        throw std::invalid_argument("no reads to merge");
    const std::size_t size = reads.front().size();
    for (std::span<const std::uint8_t> read : reads)
        if (read.size() != size)
            throw std::invalid_argument("reads of different sizes");

    MergedReads merged;
    merged.Bytes.assign(reads.front().begin(), reads.front().end());
    for (std::size_t x = 0; x < size; ++x) {
        const std::uint8_t first = reads.front()[x];
        bool stable = true;
        for (std::span<const std::uint8_t> read : reads)
            stable = stable && read[x] == first;
        if (stable)
            continue;
        merged.Unstable.push_back(x);
        std::uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
            std::size_t ones = 0;
            for (std::span<const std::uint8_t> read : reads)
                ones += (read[x] >> bit) & 1u;
            const std::size_t zeros = reads.size() - ones;
            const bool set = ones == zeros ? ((first >> bit) & 1u) != 0 : ones > zeros;
            byte = static_cast<std::uint8_t>(byte | (set ? 1u << bit : 0u));
        }
        merged.Bytes[x] = byte;
    }
    return merged;
}

} // namespace romwire
