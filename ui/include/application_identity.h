// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the program calls itself: its name, its version and its icon.

#include <QIcon>
#include <QString>

namespace romwire {

inline constexpr char ApplicationName[] = "romwire";

// The program's version, "1.00".
QString ApplicationVersion();

// The sizes in pixels of the program's icon pictures, the hicolor theme's.
inline constexpr int ApplicationIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The two-colour chip silhouette at every size of ApplicationIconSizes, from
// the program's resources.
QIcon ApplicationIcon();

// Gives the running application its name, version, icon and desktop entry.
// Call once, after the QApplication has been made.
void ApplyApplicationIdentity();

} // namespace romwire
