// SPDX-License-Identifier: GPL-3.0-or-later
#include "path_text.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace romwire {

std::filesystem::path PathFromUtf8(std::string_view text)
{
    // Going through char8_t makes the path constructor read the bytes as UTF-8; plain char would
    // mean the system's narrow encoding on Windows.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string PathToUtf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

#if defined(_WIN32)
std::string Utf8FromWide(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    // With no buffer the call only measures; an explicit length means the count includes no
    // terminator, so the string gets exactly that size.
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}
#endif

} // namespace romwire
