// SPDX-License-Identifier: GPL-3.0-or-later
// The groups of lines that the images cannot tell apart, found from one
// wiring that fits; the top of wiring_search.cpp says how.

#include "line_groups.h"

#include "union_find.h"

#include <optional>
#include <utility>

namespace romwire::search {

namespace {

// Data lines whose bit columns are equal in every byte: exchanging them
// changes nothing. Two columns are equal exactly when each has as many bits
// set as the two have together.
void JoinEqualColumns(const ImageStats& stats, UnionFind& data)
{
    for (std::size_t d = 0; d < DataLineLimit; ++d)
        for (std::size_t e = d + 1; e < DataLineLimit; ++e)
            if (stats.Ones[d] == stats.Together[d][e] && stats.Ones[e] == stats.Together[d][e])
                data.Join(int(d), int(e));
}

// The groups as they grow, pair by pair.
class LineGrouper {
public:
    LineGrouper(Searcher& searcher, const Colours& cpuColours, const Colours& chipColours, const LineWiring& first)
        : searcher_(searcher), cpuColours_(cpuColours), chipColours_(chipColours), first_(first),
          lines_(first.AddressLineCount), address_(lines_), data_(DataLineLimit)
    {
        for (int native = 0; native < lines_; ++native)
            nativeLineOf_[std::size_t(first.AddressSource[std::size_t(native)])] = native;
        for (int native = 0; native < DataLineLimit; ++native)
            nativeDataLineOf_[std::size_t(first.DataSource[std::size_t(native)])] = native;
    }

    FittingWiring Groups(const ImageStats& cpuStats)
    {
        JoinEqualColumns(cpuStats, data_);
        for (int a = 0; a < lines_; ++a)
            for (int b = a + 1; b < lines_; ++b)
                if (cpuColours_.Address[std::size_t(a)] == cpuColours_.Address[std::size_t(b)]
                    && address_.Find(a) != address_.Find(b))
                    Settle(address_, a, b, OtherWithAddressLinesExchanged(a, b));
        for (int a = 0; a < DataLineLimit; ++a)
            for (int b = a + 1; b < DataLineLimit; ++b)
                if (cpuColours_.Data[std::size_t(a)] == cpuColours_.Data[std::size_t(b)]
                    && data_.Find(a) != data_.Find(b))
                    Settle(data_, a, b, OtherWithDataLinesExchanged(a, b));
        return {first_, address_.Groups(), data_.Groups(), coarse_};
    }

private:
    // A wiring that fits and puts CPU address line a where the first puts b.
    std::optional<LineWiring> OtherWithAddressLinesExchanged(int a, int b)
    {
        NativeLineOf exchanged = nativeLineOf_;
        std::swap(exchanged[std::size_t(a)], exchanged[std::size_t(b)]);
        std::optional<LineWiring> other = searcher_.Try(exchanged, nullptr, nullptr);
        if (other || searcher_.LimitReached())
            return other;
        // Line a pinned to b's native line, and a search for the rest.
        Colours cpuPinned = cpuColours_;
        Colours chipPinned = chipColours_;
        const std::uint64_t pinnedColour = Mix(cpuColours_.Address[std::size_t(a)], PinnedAddressSalt);
        cpuPinned.Address[std::size_t(a)] = pinnedColour;
        chipPinned.Address[std::size_t(nativeLineOf_[std::size_t(b)])] = pinnedColour;
        std::vector<Pinned> pinned = {{a, nativeLineOf_[std::size_t(b)]}};
        return searcher_.Explore(cpuPinned, chipPinned, pinned);
    }

    // A wiring that fits and puts CPU data line a where the first puts b.
    std::optional<LineWiring> OtherWithDataLinesExchanged(int a, int b)
    {
        if (searcher_.LimitReached())
            return std::nullopt;
        Colours cpuPinned = cpuColours_;
        Colours chipPinned = chipColours_;
        const std::uint64_t pinnedColour = Mix(cpuColours_.Data[std::size_t(a)], PinnedDataSalt);
        cpuPinned.Data[std::size_t(a)] = pinnedColour;
        chipPinned.Data[std::size_t(nativeDataLineOf_[std::size_t(b)])] = pinnedColour;
        std::vector<Pinned> pinned;
        return searcher_.Explore(cpuPinned, chipPinned, pinned);
    }

    // Joins the lines that `other` moves; without it, joins a and b when the
    // work ran out before they could be told apart.
    void Settle(UnionFind& lineSet, int a, int b, const std::optional<LineWiring>& other)
    {
        if (other) {
            for (int native = 0; native < lines_; ++native)
                address_.Join(first_.AddressSource[std::size_t(native)], other->AddressSource[std::size_t(native)]);
            for (int native = 0; native < DataLineLimit; ++native)
                data_.Join(first_.DataSource[std::size_t(native)], other->DataSource[std::size_t(native)]);
        } else if (searcher_.LimitReached()) {
            lineSet.Join(a, b);
            coarse_ = true;
        }
    }

    Searcher& searcher_;
    const Colours& cpuColours_;
    const Colours& chipColours_;
    const LineWiring& first_;
    int lines_;
    NativeLineOf nativeLineOf_{};
    std::array<int, DataLineLimit> nativeDataLineOf_{};
    UnionFind address_;
    UnionFind data_;
    bool coarse_ = false;
};

} // namespace

FittingWiring WithLineGroups(Searcher& searcher, const Colours& cpuColours, const Colours& chipColours,
                             const LineWiring& first)
{
    return LineGrouper(searcher, cpuColours, chipColours, first).Groups(searcher.CpuStats());
}

} // namespace romwire::search
