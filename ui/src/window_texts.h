// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts that the window's controls show, shared by the code that builds
// the controls and the handlers that change them.

#include <QString>

#include <string_view>

namespace romwire {

inline const QString OpenCaption = QStringLiteral("Open");
inline const QString SaveCaption = QStringLiteral("Save");
inline const QString ChipBoxText = QStringLiteral("Target Chip");
inline const QString LoadingStatus = QStringLiteral("Loading");
inline const QString SavingStatus = QStringLiteral("Saving");
// After an image of another chip's size, or of no chip's, has been opened
// over a chip setup: "Save" waits for the chip to be picked for it.
inline const QString PickChipStatus = QStringLiteral("Pick chip.");
inline const QString NoChipStatus = QStringLiteral("No chip.");

// Engine messages and the paths given to the engine are UTF-8 text on every
// system; on Windows the local 8-bit encoding is the ANSI code page, which
// cannot hold every name.
inline QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace romwire
