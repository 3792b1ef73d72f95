#pragma once

// What the program calls itself: its name, its version and its icon.

#include <QIcon>
#include <QString>

namespace romwire {

inline constexpr char ApplicationName[] = "romwire";

// The program's version, "1.00".
QString ApplicationVersion();

// The 48 x 48 two-colour chip silhouette, from the program's resources.
QIcon ApplicationIcon();

// Gives the running application its name, version, icon and desktop entry.
// Call once, after the QApplication has been made.
void ApplyApplicationIdentity();

} // namespace romwire
