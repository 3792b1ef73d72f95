// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a screen reader learns of the window's controls: each box and label
// announces what it is ("Pin 12", "Target chip", "Status") and gives the text
// it shows as its value. Qt alone names a combo box after its text on this
// platform and gives a label no value, so both get interfaces of their own.

#include <QLabel>

namespace romwire {

// A label that a screen reader announces by its accessible name, with its
// caption as its value.
class AnnouncedLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;
};

// Makes the accessible interfaces of PickComboBox and AnnouncedLabel known
// to Qt. Call before the first such control is made; later calls do nothing.
void InstallWindowAccessibility();

} // namespace romwire
