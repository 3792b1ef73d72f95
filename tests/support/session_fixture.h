// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A session with a scratch folder, for the tests that load images into it.

#include "remap_session.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace romwire::test {

class SessionTest : public ::testing::Test {
protected:
    // Writes `bytes` to the file `name` in the folder and returns its path.
    std::filesystem::path Put(const std::vector<std::uint8_t>& bytes, const std::string& name = "image.bin")
    {
        const auto path = folder / name;
        WriteFile(path, bytes);
        return path;
    }

    // Loads `bytes` and builds their tables; `sink` then holds only the
    // reports of that build.
    std::optional<ChipProfile> Load(const std::vector<std::uint8_t>& bytes)
    {
        const auto chip = session.LoadImage(Put(bytes));
        sink.Reports.clear();
        session.BuildBitTables(sink);
        return chip;
    }

    // One reassignment per column, as the window makes them: native address
    // line j takes CPU line address[j], native data line j takes data[j].
    void Reassign(const std::array<int, AddressLineLimit>& address, const std::array<int, PinoutDataLineCapacity>& data)
    {
        for (int j = 0; j < AddressLineLimit; ++j)
            session.ReassignAddressPin(AddressSlotOfNativeLine(j), address[std::size_t(j)]);
        for (int j = 0; j < DataLineLimit; ++j)
            session.ReassignDataPin(DataPinSlot{j}, data[std::size_t(j)]);
    }

    // OutputBytes positions 1..OutputSize as they stand.
    std::vector<std::uint8_t> Output() const
    {
        std::vector<std::uint8_t> out;
        for (std::int32_t p = 1; p <= session.OutputSize(); ++p)
            out.push_back(session.OutputBytes(p));
        return out;
    }

    // Builds the output and returns it.
    std::vector<std::uint8_t> Build()
    {
        RecordingSink build;
        session.BuildOutput(build);
        return Output();
    }

    TempFolder folder;
    RemapSession session;
    RecordingSink sink;
};

} // namespace romwire::test
