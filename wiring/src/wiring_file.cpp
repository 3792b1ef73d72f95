// SPDX-License-Identifier: GPL-3.0-or-later
#include "wiring_file.h"

#include "image_file.h"
#include "path_text.h"
#include "user_error.h"
#include "wiring_text.h"

#include <span>
#include <string>
#include <string_view>

namespace romwire {

Wiring ReadWiringFile(const std::filesystem::path& path, int dataLines)
{
    // The text below is a view of these bytes, so they must live until ParseWiringText returns.
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path, MaxWiringFileSize, FileKind::WiringFile);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return ParseWiringText(text, PathToUtf8(path), dataLines);
}

void WriteWiringFile(const std::filesystem::path& path, const Wiring& wiring)
{
    // The whole text is built before the file is touched, so a failure while formatting leaves the
    // old file as it was.
    const std::string text = FormatWiringText(wiring);
    ReplaceFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace romwire
