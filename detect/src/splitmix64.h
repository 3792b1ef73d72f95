// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// splitmix64: a tiny mixing function, defined to the bit and the same on
// every machine, unlike the standard library's distributions. Probe images
// take their pseudo-random bytes from it and the wiring search its hashes.

#include <cstdint>

namespace romwire {

// The splitmix64 finaliser of x + the golden-ratio increment.
constexpr std::uint64_t SplitMix64(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15u;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    return x ^ (x >> 31);
}

// The hashes that the wiring search gives its colours: a value, and a value
// combined with another, order mattering.
constexpr std::uint64_t Mix(std::uint64_t x) { return SplitMix64(x); }
constexpr std::uint64_t Mix(std::uint64_t a, std::uint64_t b) { return Mix(a ^ Mix(b)); }

// The splitmix64 stream from `state`: each Next() advances the state by
// the increment and gives its finalised value.
class SplitMix64Stream {
public:
    explicit SplitMix64Stream(std::uint64_t state) : state_(state) {}
    std::uint64_t Next()
    {
        const std::uint64_t value = SplitMix64(state_);
        state_ += 0x9E3779B97F4A7C15u;
        return value;
    }

private:
    std::uint64_t state_;
};

} // namespace romwire
