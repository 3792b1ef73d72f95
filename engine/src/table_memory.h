// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace romwire {

// Owns the memory of the bit tables: one block of 16-bit cells, aligned for
// whole-row stores and backed by huge pages where the OS offers them, which
// makes first touch of a 112 MiB block far cheaper. Allocation failure throws
// std::bad_alloc. Contents are unspecified until written.
class TableMemory {
public:
    TableMemory() = default;
    explicit TableMemory(std::size_t bytes);
    ~TableMemory();

    TableMemory(const TableMemory&) = delete;
    TableMemory& operator=(const TableMemory&) = delete;

    std::int16_t* Cells() const { return cells_; }
    std::size_t Bytes() const { return bytes_; }

private:
    void Release() noexcept;

    std::int16_t* cells_ = nullptr;
    std::size_t bytes_ = 0;
    std::size_t mapped_ = 0;
};

} // namespace romwire
