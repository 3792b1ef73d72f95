// SPDX-License-Identifier: GPL-3.0-or-later
#include "standard_streams.h"

#include "byte_count.h"
#include "diagnostics.h"
#include "file_reason_text.h"
#include "image_file.h"
#include "load_file_text.h"
#include "system_reason.h"
#include "user_error.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>
#include <variant>

namespace romwire::cli {

// Lets "-" stand for a standard stream and turns an input name into image bytes. MapImageInput
// gets the raw bytes from MapInputBytes, settles their format, and decodes them when they are a
// load file. Both input paths report trouble as Failure, so callers handle one kind of error.
// Standard input is used up by reading, which is why CheckStandardInputOnce has to come before the
// first read.
bool IsStandardStream(const std::filesystem::path& name) { return name == "-"; }

std::string InputName(const std::filesystem::path& name)
{
    return IsStandardStream(name) ? std::string("standard input") : Quoted(name);
}

std::vector<std::uint8_t> ReadStandardInput(std::size_t maxSize, FileKind what)
{
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[65536];
    for (;;) {
        const std::size_t got = std::fread(block, 1, sizeof block, stdin);
        bytes.insert(bytes.end(), block, block + got);
        // Tested after each block, so an endless input is refused with at most one block (65536
        // bytes) held beyond maxSize. Exactly maxSize bytes still pass.
        if (bytes.size() > maxSize)
            throw Failure("cannot read standard input: it holds more than " + ByteCount(maxSize) + ", and no "
                          + FileKindText(what) + " over " + ByteCount(maxSize) + " can be loaded");
        // A short count means end of input or an error, and only ferror tells which. An input of
        // exactly 65536 bytes fills the first block, so it takes a second read, which gets 0
        // bytes, to end the loop.
        if (got < sizeof block) {
            if (std::ferror(stdin))
                throw Failure("cannot read standard input: " + SystemReason(errno));
            return bytes;
        }
    }
}

void CheckStandardInputOnce(std::span<const std::filesystem::path> names)
{
    if (std::count_if(names.begin(), names.end(), IsStandardStream) > 1)
        throw Failure("standard input can be read once only, but \"-\" is given for it more than once", ExitUsage);
}

namespace {

// The bytes of the file or standard input `name`, as they are.
ImageBytes MapInputBytes(const std::filesystem::path& name)
{
    if (IsStandardStream(name)) {
        std::vector<std::uint8_t> bytes = ReadStandardInput(std::size_t(MaxImageSize), FileKind::Image);
        if (bytes.empty())
            throw Failure("cannot read standard input: it is empty");
        return ImageBytes(std::move(bytes));
    }
    try {
        return MapImageFile(name, MaxImageSize);
    } catch (const UserError& error) {
        throw Failure(UserErrorText(error));
    }
}

} // namespace

ImageBytes MapImageInput(const std::filesystem::path& name, const ImageInputOptions& options)
{
    ImageBytes bytes = MapInputBytes(name);
    // A format given in the options wins over what the content looks like.
    const LoadFormat format = options.Format.value_or(RecogniseFormat(bytes.Bytes()));
    // Raw bytes go back untouched: Pad, Offset and Limit matter only for load files.
    if (format == LoadFormat::Binary)
        return bytes;
    std::variant<std::vector<std::uint8_t>, LoadProblem> image =
        ReadLoadFile(bytes.Bytes(), format, {.Pad = options.Pad, .Offset = options.Offset, .Limit = options.Limit});
    if (const LoadProblem* problem = std::get_if<LoadProblem>(&image))
        throw Failure(LoadProblemText(InputName(name), format, *problem, options.LimitHolder));
    return ImageBytes(std::get<std::vector<std::uint8_t>>(std::move(image)));
}

void WriteStandardOutput(std::span<const std::uint8_t> bytes)
{
    // Cleared first, since a failing write need not set errno, and a value left by an earlier call
    // would then be reported as the reason.
    errno = 0;
    // The flush is tried only after a complete fwrite; it brings out errors that buffering had
    // held back.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        throw Failure("cannot write to standard output: "
                      + (errno != 0 ? SystemReason(errno) : std::string("the write failed")));
}

void WriteStandardOutput(std::string_view text)
{
    WriteStandardOutput(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace romwire::cli
