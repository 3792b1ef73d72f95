// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_font.h"

#include "pick_combo_box.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace romwire {

namespace {

bool EveryTextFits(const QFont& font, const std::vector<FittedText>& texts)
{
    const QFontMetrics metrics(font);
    return std::all_of(texts.begin(), texts.end(),
                       [&](const FittedText& t) { return metrics.horizontalAdvance(t.Text) <= t.FieldWidth; });
}

// QLineEdit draws its text this far in from the left of its field and clips
// it at the field's right edge.
constexpr int LineEditTextIndent = 2;

} // namespace

int TextFieldWidth(const PickComboBox& box) { return box.TextFieldRect().width() - LineEditTextIndent; }

int TextFieldWidth(const QPushButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    if (button.autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button.isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
}

int TextFieldWidth(const QLabel& label)
{
    // The window's labels have no frame, margin or indent.
    return label.contentsRect().width();
}

QFont FittingFont(const QFont& platformFont, const std::vector<FittedText>& texts)
{
    if (EveryTextFits(platformFont, texts))
        return platformFont;
    QFont font = platformFont;
    for (int size = QFontInfo(platformFont).pixelSize() - 1; size > MinimumPixelSize; --size) {
        font.setPixelSize(size);
        if (EveryTextFits(font, texts))
            return font;
    }
    font.setPixelSize(MinimumPixelSize);
    return font;
}

} // namespace romwire
