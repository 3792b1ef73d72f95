// SPDX-License-Identifier: GPL-3.0-or-later
// The bit tables' memory: whole huge pages mapped on Linux, aligned heap
// memory elsewhere.

#include "table_memory.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace romwire {

namespace {
#if defined(__linux__)
constexpr std::size_t HugePage = std::size_t{2} << 20;
#else
constexpr std::size_t RowAlignment = 64;
#endif
} // namespace

TableMemory::TableMemory(std::size_t bytes)
{
    if (bytes == 0)
        return;
#if defined(__linux__)
    // Whole huge pages, so that the kernel can back every one of them.
    const std::size_t length = (bytes + HugePage - 1) / HugePage * HugePage;
    void* block = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    ::madvise(block, length, MADV_HUGEPAGE); // advice only; small pages work too
#endif
    mapped_ = length;
#else
    void* block = ::operator new(bytes, std::align_val_t{RowAlignment});
#endif
    cells_ = static_cast<std::int16_t*>(block);
    bytes_ = bytes;
}

TableMemory::~TableMemory() { Release(); }

void TableMemory::Release() noexcept
{
    if (cells_ == nullptr)
        return;
#if defined(__linux__)
    ::munmap(cells_, mapped_);
#else
    ::operator delete(cells_, std::align_val_t{RowAlignment});
#endif
    cells_ = nullptr;
    bytes_ = 0;
    mapped_ = 0;
}

} // namespace romwire
