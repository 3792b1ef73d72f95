// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's one font. The layout is fixed in pixels and was drawn for a
// smaller default font than many platforms have, so the window may need a
// smaller size of the platform's font for its texts to fit their fields.

#include <QFont>
#include <QString>

#include <vector>

class QPushButton;
class QLabel;

namespace romwire {

class PickComboBox;

// A text that a control can show, and the width of the field it shows it in.
struct FittedText {
    QString Text;
    int FieldWidth;
};

// The width that a control has for its text, as its style lays it out: a
// box's text field less the indent at which its text starts, a button's
// contents, a label's contents.
int TextFieldWidth(const PickComboBox& box);
int TextFieldWidth(const QPushButton& button);
int TextFieldWidth(const QLabel& label);

// The smallest pixel size the window is ever given; below it no text can be
// read, fitting or not.
inline constexpr int MinimumPixelSize = 6;

// `platformFont` itself when the advance width of every text in it is at
// most its field's width. Otherwise the same font at the largest pixel size
// below its own at which that holds, or at MinimumPixelSize when none does.
QFont FittingFont(const QFont& platformFont, const std::vector<FittedText>& texts);

} // namespace romwire
