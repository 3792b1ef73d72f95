// SPDX-License-Identifier: GPL-3.0-or-later
// --banks: the banks' names, and their writing, all of them or none.

#include "bank_output.h"

#include "byte_count.h"
#include "diagnostics.h"
#include "output_rules.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace romwire::cli {

namespace {

// The bank's number and the levels of A20, A19 and A18 that select it.
std::string BankText(std::size_t bank)
{
    std::string text = ".bank" + std::to_string(bank);
    // Bit 2 of the bank number is A20 and bit 0 is A18, so bank 5 gives
    // ".bank5.A20=1.A19=0.A18=1".
    for (int line = 20; line >= 18; --line)
        text.append(".A").append(std::to_string(line)).append("=").append(std::to_string((bank >> (line - 18)) & 1));
    return text;
}

// A name beside `path` that no file has, for a bank until all are written;
// a missing folder is found when the bank is written.
std::filesystem::path FreeTemporary(const std::filesystem::path& path)
{
    std::filesystem::path temporary;
    for (int n = 0; n < 100; ++n) {
        temporary = path;
        temporary += ".romwire-" + std::to_string(n);
        std::error_code error;
        // symlink_status looks at the link itself, so a link whose target is missing still counts
        // as a taken name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(temporary, error)))
            break;
    }
    return temporary;
}

void RemoveAll(const std::vector<std::filesystem::path>& paths)
{
    for (const std::filesystem::path& path : paths) {
        // With an error_code remove does not throw on a file error, so one file that cannot be
        // removed neither stops the rest nor hides the failure being reported.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
}

} // namespace

std::vector<std::filesystem::path> BankPaths(const std::filesystem::path& output, std::size_t size)
{
    std::vector<std::filesystem::path> paths;
    // A size of 1 MiB gives banks 0 and 1, and a size of 0 gives no paths.
    for (std::size_t bank = 0; bank * BankSize < size; ++bank) {
        std::filesystem::path name = output.stem();
        name += BankText(bank);
        name += output.extension();
        paths.push_back(output.parent_path() / name);
    }
    return paths;
}

std::optional<std::string> BanksProblem(std::size_t size)
{
    // Zero is tested by itself because it would pass as a whole number of banks.
    if (size == 0 || size % BankSize != 0 || size / BankSize > MaxBanks)
        return "--banks writes banks of " + ByteCount(BankSize) + ", at most " + std::to_string(MaxBanks)
             + " of them, but the output is " + ByteCount(size) + " long";
    return std::nullopt;
}

// The size must have passed BanksProblem, since every bank is written as a full BankSize bytes.
void WriteBanks(const std::filesystem::path& output, std::size_t size, const BytePieces& pieces)
{
    const std::vector<std::filesystem::path> banks = BankPaths(output, size);
    std::vector<std::filesystem::path> temporaries;
    try {
        for (std::size_t bank = 0; bank < banks.size(); ++bank) {
            // The name is recorded before the write, so that the handler also removes a partly
            // written file and finds the failed bank's name at the back.
            temporaries.push_back(FreeTemporary(banks[bank]));
            const std::size_t start = bank * BankSize;
            // The offset counts within one bank, and a piece that runs past the bank's end is cut:
            // at offset 524000 at most 288 bytes are taken.
            WriteOutput(temporaries.back(), BankSize, [&](std::size_t from) {
                const auto piece = pieces(start + from);
                return piece.first(std::min(piece.size(), BankSize - from));
            });
        }
    } catch (const Failure& failure) {
        RemoveAll(temporaries);
        // To the user the temporary file is the bank.
        std::string message = failure.what();
        const std::string temporary = Quoted(temporaries.back());
        if (const std::size_t at = message.find(temporary); at != std::string::npos)
            message.replace(at, temporary.size(), Quoted(banks[temporaries.size() - 1]));
        throw Failure(message + "\nnothing was written");
    }
    // No bank gets its final name until all of them are completely written.
    for (std::size_t bank = 0; bank < banks.size(); ++bank) {
        std::error_code error;
        std::filesystem::rename(temporaries[bank], banks[bank], error);
        if (!error)
            continue;
        // Earlier temporaries already carry their banks' names. If bank 2 of 4 fails, temporaries
        // 2 and 3 are removed and banks 0 and 1 stay.
        RemoveAll({temporaries.begin() + std::ptrdiff_t(bank), temporaries.end()});
        std::string reason = error.message();
        // The reason follows a colon, so it starts in lower case; the cast to unsigned char keeps
        // a negative char out of tolower.
        if (!reason.empty())
            reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
        throw Failure("cannot write " + Quoted(banks[bank]) + ": " + reason
                      + (bank == 0 ? std::string("\nnothing was written")
                                   : "\nonly the " + std::to_string(bank) + " banks before it were written"));
    }
}

} // namespace romwire::cli
