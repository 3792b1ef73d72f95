// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rows that the bit tables start from: each address's bits and each
// byte's bits as 0/1 cells, AddressLineLimit and DataLineLimit cells a row.
// The tables far exceed any cache and are not read back while written, so
// rows go out by streaming stores, of whole 64-byte cache lines on cores
// that have them. Tables must start on 64-byte boundaries.

#include <cstdint>

namespace romwire::bit_table_rows {

// Rows begin..end-1 of both address tables, which get the same rows. Bits
// above AddressLineLimit - 1 are not stored, so the rows of an image over
// 1 MiB repeat those of address mod 2^20.
void ExpandAddressRows(std::int16_t* source, std::int16_t* working, std::int32_t begin, std::int32_t end);

// Rows begin..end-1 of both data tables: row r holds the bits of bytes[r].
void ExpandDataRows(const std::uint8_t* bytes, std::int16_t* source, std::int16_t* working, std::int32_t begin,
                    std::int32_t end);

// Makes the rows written visible to loads; call it before reading them.
void FinishRows();

} // namespace romwire::bit_table_rows
