// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A fixture for tests that run romwire-cli in a fresh folder of their own.

#include "chip_model.h"
#include "cli_process.h"
#include "datasheet.h"
#include "path_text.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace romwire::test {

inline const std::size_t Size27C010 = Datasheet("27C010").Size;
inline const std::size_t Size27C020 = Datasheet("27C020").Size;
inline const std::size_t Size27C040 = Datasheet("27C040").Size;
inline const std::size_t Size27C080 = Datasheet("27C080").Size;

// Each of `lines` stands in `err` as a whole line, in this order, among
// others.
inline void ExpectLinesInOrder(const std::string& err, const std::vector<std::string>& lines)
{
    std::size_t from = 0;
    for (const std::string& line : lines) {
        const std::size_t at = err.find(line + "\n", from);
        EXPECT_TRUE(at != std::string::npos && (at == 0 || err[at - 1] == '\n'))
            << "missing line: " << line << "\nin:\n"
            << err;
        if (at != std::string::npos)
            from = at + line.size();
    }
}

// `name` in `folder` as the program names a file that it puts there itself
// (the output of --output-dir): "out/game.bin" on Linux, "out\game.bin" on
// Windows.
inline std::string InFolder(const std::string& folder, const std::string& name)
{
    return PathToUtf8(PathFromUtf8(folder) / PathFromUtf8(name));
}

class CliTest : public ::testing::Test {
protected:
    std::vector<std::uint8_t> PutImage(const std::string& name, std::size_t size, std::uint32_t seed)
    {
        std::vector<std::uint8_t> bytes = RandomBytes(size, seed);
        WriteFile(folder / name, bytes);
        return bytes;
    }

    void PutText(const std::string& name, const std::string& text) { WriteTextFile(folder / name, text); }

    std::vector<std::uint8_t> Read(const std::string& name) const { return ReadFile(folder / name); }

    CliRun Run(const std::vector<std::string>& args, const CliSetting& setting = {}) const
    {
        return RunCli(args, folder.Path(), setting);
    }

    // The arguments `first`, then `rest`.
    static std::vector<std::string> Args(std::vector<std::string> first, const std::vector<std::string>& rest)
    {
        first.insert(first.end(), rest.begin(), rest.end());
        return first;
    }

    TempFolder folder;
};

} // namespace romwire::test
