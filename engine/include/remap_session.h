// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The engine's state for one loaded ROM image: the image, its four bit
// tables and the output built from the working copies of those tables.
//
// Byte positions count from 1 and addresses from 0: address a is byte
// position a + 1 and file offset a. Tables are indexed bit first, row second;
// a row holds a cell for each of the AddressLineLimit address lines or the
// DataLineLimit data lines.

#include "chip_catalogue.h"
#include "line_wiring.h"
#include "pin_map.h"
#include "progress_sink.h"
#include "user_error.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace romwire {

class TableMemory;

class RemapSession {
public:
    RemapSession();
    ~RemapSession();

    // Reads the file whole and returns the chip its size implies, or none.
    // Any length from 1 byte to MaxImageSize is accepted. On failure throws
    // UserError (LoadFailed) with the file and the reason, and leaves the
    // session exactly as it was. On success the tables still have to be
    // built: call BuildBitTables next.
    std::optional<ChipProfile> LoadImage(const std::filesystem::path& path);

    // Expands the freshly loaded image into the source tables, AddressBits
    // and DataBits, and their working copies, RemappedAddressBits and
    // RemappedDataBits, reporting 10, 25, 40, 55, 70, 85, 100 (25 and 70 only
    // for a size that is a multiple of 4, 40 and 85 only for an even size).
    // Throws UserError (NoImage, Missing::Image) with no image loaded, and std::logic_error
    // when the image has already been through BuildOutput since its load.
    void BuildBitTables(ProgressSink& progress);

    // Records that CPU address line `line` reaches the slot's pin: column
    // NativeLine(slot) of RemappedAddressBits becomes column `line` of
    // AddressBits. Does nothing with no built image, or for a slot or line out
    // of range (0..19).
    void ReassignAddressPin(AddressPinSlot slot, int line);

    // Column `slot` of RemappedDataBits becomes column `line` of DataBits.
    // Does nothing with no built image, or for a slot or line outside 0..7.
    // Both reassignments copy from the source table, never from the working
    // copy, so choices do not compound.
    void ReassignDataPin(DataPinSlot slot, int line);

    // Makes OutputBytes anew from the working copies: every byte from its
    // remapped data bits, placed at its remapped address; where addresses
    // collide the highest one's byte stays, and unreached positions stay 0.
    // On the way it rewrites ImageBytes with the remapped bytes (their data
    // bits moved, their addresses not), so BuildBitTables cannot follow it
    // until the next load. Reports the same milestones as BuildBitTables. Throws UserError:
    // NoImage (ImageForOutput) with no image, SetupDoesNotFit when a remapped
    // address is at or beyond ImageSize; then OutputBytes is left as it was and cannot be
    // written until a build succeeds.
    void BuildOutput(ProgressSink& progress);

    // Replaces the file at `path` as a whole with exactly ImageSize bytes of
    // OutputBytes: a temporary file in the same folder, flushed to disk, is
    // renamed over it. Throws UserError: NoImage (ImageForOutput, or Output) without an output built
    // for the loaded image, WriteFailed with the path and the reason,
    // in which case any existing file is untouched and nothing is left behind.
    void WriteOutput(const std::filesystem::path& path) const;

    // Which CPU line each working column holds: the last line reassigned to
    // it since the tables were built, its own line where none was. Kept as
    // the reassignments happen, so it always says what BuildOutput would
    // build from; NativeWiring(AddressLineLimit) before the first build of
    // the tables. A wiring of all the columns: its AddressLineCount is
    // AddressLineLimit, whatever the image's chip.
    const LineWiring& Choices() const { return choices_; }

    // The loaded file's length; 0 before the first load.
    std::int32_t ImageSize() const { return imageSize_; }
    // Length of OutputBytes: 0 before the first build; a load leaves it.
    std::int32_t OutputSize() const { return static_cast<std::int32_t>(outputBytes_.size()); }

    // Cell readers. They throw std::out_of_range outside the ranges above,
    // and for the tables also while they are not built for the loaded image.
    std::uint8_t ImageBytes(std::int32_t position) const;
    std::uint8_t OutputBytes(std::int32_t position) const;
    std::int16_t AddressBits(int bit, std::int32_t address) const;
    std::int16_t RemappedAddressBits(int bit, std::int32_t address) const;
    std::int16_t DataBits(int bit, std::int32_t position) const;
    std::int16_t RemappedDataBits(int bit, std::int32_t position) const;

private:
    std::int16_t* SourceAddressRows() const;
    std::int16_t* WorkingAddressRows() const;
    std::int16_t* SourceDataRows() const;
    std::int16_t* WorkingDataRows() const;
    std::int16_t AddressCell(const std::int16_t* rows, int bit, std::int32_t address) const;
    std::int16_t DataCell(const std::int16_t* rows, int bit, std::int32_t position) const;

    std::int32_t imageSize_ = 0;
    std::vector<std::uint8_t> imageBytes_;  // imageBytes_[p - 1] is position p
    std::vector<std::uint8_t> outputBytes_; // outputBytes_[p - 1] is position p
    std::unique_ptr<TableMemory> tables_;   // kept across loads while large enough
    std::int32_t tableRows_ = 0;            // rows built; 0 until built for this image
    bool imageBytesAsLoaded_ = false;       // no build has rewritten imageBytes_ yet
    bool outputIsCurrent_ = false;          // outputBytes_ was built for this image
    LineWiring choices_ = NativeWiring(AddressLineLimit);
};

} // namespace romwire
