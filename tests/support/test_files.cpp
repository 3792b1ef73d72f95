// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_files.h"

#include "path_text.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <algorithm>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace romwire::test {

// Gives tests a scratch folder, whole-file reading and writing, and seeded bytes. A TempFolder
// owns its folder from constructor to destructor, and turns names from and to UTF-8 at its edge.
// The file helpers throw std::runtime_error when a file cannot be opened, so that a test does not
// go on with missing data.
unsigned long ProcessId()
{
#if defined(_WIN32)
    return ::GetCurrentProcessId();
#else
    return static_cast<unsigned long>(::getpid());
#endif
}

TempFolder::TempFolder()
{
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = std::filesystem::temp_directory_path()
              / ("romwire-test-" + std::to_string(ProcessId()) + "-" + std::to_string(seed()));
        // create_directory gives false when the name is already taken, and the next attempt draws
        // another number. Only a folder made here is kept, so the destructor never removes one
        // that was there before.
        if (std::filesystem::create_directory(path_))
            return;
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // A test may have taken the owner's rights from the folder, which would stop its removal, so
    // they are added back first. Errors go to `ignored` because a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::operator/(const std::string& name) const { return path_ / PathFromUtf8(name); }

std::vector<std::string> TempFolder::Entries() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(PathToUtf8(entry.path().filename()));
    // directory_iterator promises no order, so tests could not compare the names without this.
    std::sort(names.begin(), names.end());
    return names;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write test file " + PathToUtf8(path));
}

void WriteTextFile(const std::filesystem::path& path, const std::string& text)
{
    // Goes through the binary WriteFile, which keeps "\n" from becoming "\r\n" on Windows.
    WriteFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read test file " + PathToUtf8(path));
    // Stream buffer iterators take each byte as it is, whitespace included; an empty file gives an
    // empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> RandomBytes(std::size_t size, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(size);
    // One draw per byte, of which the low 8 bits are kept, so a shorter run from the same seed is
    // the start of a longer one.
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    return bytes;
}

} // namespace romwire::test
