// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small helpers for tests that touch real files.

#include "progress_sink.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace romwire::test {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The entry named by the UTF-8 text `name`, on every system.
    std::filesystem::path operator/(const std::string& name) const;
    // Names of everything in the folder as UTF-8, sorted.
    std::vector<std::string> Entries() const;

private:
    std::filesystem::path path_;
};

// This process's id, for names that no other test program takes.
unsigned long ProcessId();

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
// `text` as it is, no line ends changed.
void WriteTextFile(const std::filesystem::path& path, const std::string& text);
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path);

// `size` bytes from a fixed seed, different for each seed.
std::vector<std::uint8_t> RandomBytes(std::size_t size, std::uint32_t seed);

// Remembers every report.
class RecordingSink : public ProgressSink {
public:
    void Report(int percent) override { Reports.push_back(percent); }
    std::vector<int> Reports;
};

// True when the tests run under AddressSanitizer, whose shadow memory makes
// address-space limits meaningless.
constexpr bool UnderAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

} // namespace romwire::test
