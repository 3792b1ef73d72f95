// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Union-find over the lines 0..count-1: the groups of lines that the search
// has seen change places.

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace romwire::search {

class UnionFind {
public:
    explicit UnionFind(int count) : parent_(std::size_t(count)) { std::iota(parent_.begin(), parent_.end(), 0); }
    int Find(int x)
    {
        while (parent_[std::size_t(x)] != x)
            x = parent_[std::size_t(x)] = parent_[std::size_t(parent_[std::size_t(x)])];
        return x;
    }
    void Join(int a, int b) { parent_[std::size_t(Find(a))] = Find(b); }
    // Classes of two or more members, each ascending, in order of their first.
    std::vector<std::vector<int>> Groups()
    {
        std::vector<std::vector<int>> byRoot(parent_.size());
        for (int x = 0; x < int(parent_.size()); ++x)
            byRoot[std::size_t(Find(x))].push_back(x);
        std::vector<std::vector<int>> groups;
        for (auto& members : byRoot)
            if (members.size() >= 2)
                groups.push_back(std::move(members));
        std::sort(groups.begin(), groups.end());
        return groups;
    }

private:
    std::vector<int> parent_;
};

} // namespace romwire::search
