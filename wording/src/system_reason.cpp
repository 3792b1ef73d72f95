// SPDX-License-Identifier: GPL-3.0-or-later
#include "system_reason.h"

#include <cctype>
#include <cstring>

#if defined(_WIN32)
#include "path_text.h"

#include <windows.h>
#endif

namespace romwire {

namespace {

std::string LowerFirst(std::string text)
{
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

#if defined(_WIN32)
// The reasons in the words that Linux gives for the same failures, so that
// messages read alike on both; the system's own text for the rest.
std::string WindowsReason(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return "permission denied";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return "no such file or directory";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "no space left on device";
    case ERROR_FILENAME_EXCED_RANGE:
        return "file name too long";
    case ERROR_WRITE_PROTECT:
        return "read-only file system";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return "cannot allocate memory";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "another program has the file open";
    default:
        break;
    }
    wchar_t text[512];
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                         MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof text / sizeof text[0], nullptr);
    std::string reason = Utf8FromWide(std::wstring_view(text, length));
    // The system's sentences end in a full stop and a line break, which the
    // message adds itself.
    while (!reason.empty() && (reason.back() == '.' || reason.back() == '\r' || reason.back() == '\n'
                               || reason.back() == ' '))
        reason.pop_back();
    if (reason.empty())
        return "system error " + std::to_string(error);
    return LowerFirst(reason);
}
#endif

} // namespace

std::string SystemReason(int error) { return LowerFirst(std::strerror(error)); }

std::string SystemReason(const std::error_code& error)
{
#if defined(_WIN32)
    if (error.category() == std::system_category())
        return WindowsReason(static_cast<DWORD>(error.value()));
#endif
    return SystemReason(error.value());
}

} // namespace romwire
