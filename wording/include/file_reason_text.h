// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Why a file could not be read or written, in the words that both front
// ends put after the file's name and a colon.

#include "user_error.h"

#include <string>

namespace romwire {

// "image", "wiring file".
std::string FileKindText(FileKind kind);

// The reason in lower case and without a full stop: "the file does not
// exist", "permission denied", "the file is 20000000 bytes long, and no image
// over 16777216 bytes can be loaded".
std::string FileReasonText(const FileReason& reason);

} // namespace romwire
