// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_output.h"

#include "diagnostics.h"
#include "intel_hex.h"
#include "output_rules.h"
#include "path_text.h"
#include "s_record.h"
#include "standard_streams.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace romwire::cli {

namespace {

// The format that the name `output` gives.
LoadFormat FormatByName(const std::filesystem::path& output)
{
    if (IsStandardStream(output))
        return LoadFormat::Binary;
    // The extension is lower-cased so that "ROM.HEX" counts as ".hex". The lambda takes an
    // unsigned char because std::tolower is undefined for the negative values that UTF-8 bytes
    // above 0x7F have in a signed char.
    std::string extension = PathToUtf8(output.extension());
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (extension == ".hex")
        return LoadFormat::IntelHex;
    constexpr std::array<std::string_view, 5> SRecordNames = {".s19", ".s28", ".s37", ".srec", ".mot"};
    if (std::find(SRecordNames.begin(), SRecordNames.end(), extension) != SRecordNames.end())
        return LoadFormat::SRecord;
    return LoadFormat::Binary;
}

} // namespace

LoadFormat OutputFormatOf(const OutputFormats& formats, const std::filesystem::path& output)
{
    // A forced format wins over the name: "rom.hex" with srec forced becomes an S-record file.
    const LoadFormat format = formats.Forced.value_or(FormatByName(output));
    // The limit can be checked only once the format is known, which may hang on the output's name.
    // Raw bytes have no records, so any RecordSize passes for them.
    const std::size_t most = format == LoadFormat::IntelHex ? MaxIntelHexRecordSize : MaxSRecordSize;
    if (format != LoadFormat::Binary && formats.RecordSize > most)
        throw Failure("--record-size " + std::to_string(formats.RecordSize) + " is more than "
                          + (format == LoadFormat::IntelHex ? "an Intel HEX" : "an S-record") + " record holds, "
                          + std::to_string(most) + " data bytes, so " + Quoted(output) + " cannot be written",
                      ExitUsage);
    return format;
}

EncodedImage::EncodedImage(const std::filesystem::path& output, const OutputFormats& formats, std::size_t size,
                           BytePieces pieces)
    : size_(size)
{
    const LoadFormat format = OutputFormatOf(formats, output);
    if (format == LoadFormat::Binary) {
        // Raw bytes are only passed on: no piece is asked for until the file is written, and size_
        // stays the image's size.
        pieces_ = std::move(pieces);
        return;
    }
    try {
        // The records are written from the whole image: its first piece
        // where that holds it all, else its pieces put together.
        std::span<const std::uint8_t> image = pieces(0);
        std::vector<std::uint8_t> whole;
        if (image.size() < size) {
            whole.reserve(size);
            for (;;) {
                // The last piece may run past the image, so only what is still wanted is copied:
                // for a size of 10 and pieces of 8 bytes, 8 and then 2. Each piece must hold at
                // least one byte, or the loop makes no progress.
                whole.insert(whole.end(), image.begin(),
                             image.begin() + std::ptrdiff_t(std::min(image.size(), size - whole.size())));
                // Leaving here, before the next request, means that `pieces` is not asked for an
                // offset at the image's end.
                if (whole.size() == size)
                    break;
                image = pieces(whole.size());
            }
            // `whole` is declared outside this block because the span still points into it when
            // the records are written.
            image = whole;
        }
        // A first piece longer than the image skips the loop above and is cut to size here.
        image = image.first(size);
        text_ = format == LoadFormat::IntelHex ? WriteIntelHex(image, formats.RecordSize)
                                               : WriteSRecord(image, formats.RecordSize);
    } catch (const std::bad_alloc&) {
        throw Failure("cannot write " + Quoted(output) + ": there is not enough memory");
    }
    // From here on the size counts the characters of the text, not the image's bytes, to match
    // what Pieces gives.
    size_ = text_.size();
}

BytePieces EncodedImage::Pieces() const
{
    // A set pieces_ marks raw binary; the constructor leaves it empty when it has encoded text.
    if (pieces_)
        return pieces_;
    const std::span text(reinterpret_cast<const std::uint8_t*>(text_.data()), text_.size());
    // The lambda holds a view into text_, not a copy, and each call gives all the text from `from`
    // on.
    return [text](std::size_t from) { return text.subspan(from); };
}

BytePieces SummedPieces(std::size_t size, BytePieces pieces, ImageSummer* summer)
{
    if (summer == nullptr)
        return pieces;
    return [size, pieces = std::move(pieces), summer](std::size_t from) {
        const std::span<const std::uint8_t> piece = pieces(from);
        // Only bytes inside the image are summed, though the piece is returned uncut: with a size
        // of 10, an 8-byte piece from 8 adds 2 bytes. `from` must not exceed `size`, or the
        // subtraction wraps.
        summer->Add(piece.first(std::min(piece.size(), size - from)));
        return piece;
    };
}

void WriteImageOutput(const std::filesystem::path& output, const OutputFormats& formats, std::size_t size,
                      const BytePieces& pieces)
{
    // `file` must stay alive until WriteOutput returns, since the pieces of a load file point into
    // its text.
    const EncodedImage file(output, formats, size, pieces);
    WriteOutput(output, file.Size(), file.Pieces());
}

} // namespace romwire::cli
