// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where every control of the main window stands. The window was designed in
// twips, 15 to a pixel at 96 dpi; every figure is a whole number of pixels,
// and Qt's device-pixel scaling takes the pixels to other screens. The
// layout is fixed: nothing moves when the window's size changes.

#include "pin_map.h"

#include <QRect>
#include <QSize>

namespace romwire::layout {

inline constexpr int TwipsPerPixel = 15;

struct TwipsRect {
    int Left;
    int Top;
    int Width;
    int Height;
};

constexpr QRect ToPixels(TwipsRect r)
{
    return QRect(r.Left / TwipsPerPixel, r.Top / TwipsPerPixel, r.Width / TwipsPerPixel, r.Height / TwipsPerPixel);
}

inline constexpr int ClientWidth = 4935;
inline constexpr int ClientHeight = 6615;

inline constexpr QSize ClientSize(ClientWidth / TwipsPerPixel, ClientHeight / TwipsPerPixel);

// Each named for what it is, with the object name of its control.
inline constexpr TwipsRect ChipBody{1200, 360, 2535, 5895};     // Shape1
inline constexpr TwipsRect NotchCircle{2040, 0, 855, 855};      // Shape2
inline constexpr TwipsRect NotchMask{2040, 0, 855, 375};        // Label2, over the circle's top and the edge below
inline constexpr TwipsRect OpenButton{1920, 2400, 1095, 375};   // Command1
inline constexpr TwipsRect ChipBox{1680, 3120, 1575, 315};      // Combo1, the target-chip box
inline constexpr TwipsRect SaveButton{1920, 3720, 1095, 375};   // Command2
inline constexpr TwipsRect StatusLabel{2040, 5280, 855, 255};   // Label3
inline constexpr TwipsRect ProgressBar{1680, 5640, 1575, 375};  // ProgressBar1

// Pins run in two columns of 16 rows from the notch end; a pin's box and
// its number label share the row's top.
inline constexpr int FirstPinTop = 480;
inline constexpr int PinPitch = 360;
inline constexpr int PinBoxWidth = 735;
inline constexpr int PinBoxHeight = 315;
inline constexpr int PinLabelSize = 255;
inline constexpr int LeftBoxLeft = 360;
inline constexpr int LeftLabelLeft = 1320;
inline constexpr int RightLabelLeft = 3360;
inline constexpr int RightBoxLeft = 3840;

constexpr TwipsRect PinBox(PinSide side, int row)
{
    return {side == PinSide::Left ? LeftBoxLeft : RightBoxLeft, FirstPinTop + PinPitch * row, PinBoxWidth,
            PinBoxHeight};
}

constexpr TwipsRect PinLabel(PinSide side, int row)
{
    return {side == PinSide::Left ? LeftLabelLeft : RightLabelLeft, FirstPinTop + PinPitch * row, PinLabelSize,
            PinLabelSize};
}

namespace detail {
constexpr bool InWholePixels(TwipsRect r)
{
    return r.Left % TwipsPerPixel == 0 && r.Top % TwipsPerPixel == 0 && r.Width % TwipsPerPixel == 0
        && r.Height % TwipsPerPixel == 0;
}

constexpr bool CentredOnBody(TwipsRect r) { return 2 * r.Left + r.Width == 2 * ChipBody.Left + ChipBody.Width; }

constexpr bool Mirrored(TwipsRect left, TwipsRect right)
{
    return left.Left + (right.Left + right.Width) == ClientWidth && left.Width == right.Width;
}

constexpr bool Inside(TwipsRect inner, TwipsRect outer)
{
    // Strictly inside, so that nothing covers the body's 1-pixel outline.
    return inner.Left > outer.Left && inner.Top > outer.Top
        && inner.Left + inner.Width < outer.Left + outer.Width - TwipsPerPixel
        && inner.Top + inner.Height < outer.Top + outer.Height - TwipsPerPixel;
}

constexpr bool LayoutIsConsistent()
{
    for (TwipsRect r : {ChipBody, NotchCircle, NotchMask, OpenButton, ChipBox, SaveButton, StatusLabel, ProgressBar})
        if (!InWholePixels(r) || !CentredOnBody(r))
            return false;
    if (ClientWidth % TwipsPerPixel != 0 || ClientHeight % TwipsPerPixel != 0)
        return false;
    // 360 twips of margin: the body from the top and bottom, the boxes from the sides.
    if (ChipBody.Top != 360 || ClientHeight - (ChipBody.Top + ChipBody.Height) != 360)
        return false;
    for (int row = 0; row < 16; ++row) {
        const TwipsRect leftBox = PinBox(PinSide::Left, row), rightBox = PinBox(PinSide::Right, row);
        const TwipsRect leftLabel = PinLabel(PinSide::Left, row), rightLabel = PinLabel(PinSide::Right, row);
        if (!InWholePixels(leftBox) || !InWholePixels(rightBox) || !InWholePixels(leftLabel)
            || !InWholePixels(rightLabel) || !Mirrored(leftBox, rightBox) || !Mirrored(leftLabel, rightLabel))
            return false;
        // Boxes stand outside the body like legs, labels just inside its edge.
        if (leftBox.Left + leftBox.Width >= ChipBody.Left || !Inside(leftLabel, ChipBody)
            || !Inside(rightLabel, ChipBody))
            return false;
    }
    if (LeftBoxLeft != 360 || ClientWidth - (RightBoxLeft + PinBoxWidth) != 360)
        return false;
    for (TwipsRect r : {OpenButton, ChipBox, SaveButton, StatusLabel, ProgressBar})
        if (!Inside(r, ChipBody))
            return false;
    // The mask covers the notch circle's width and ends just below the body's top edge.
    return NotchMask.Left == NotchCircle.Left && NotchMask.Width == NotchCircle.Width
        && NotchMask.Top + NotchMask.Height > ChipBody.Top;
}
} // namespace detail

static_assert(detail::LayoutIsConsistent(),
              "whole pixels, controls centred on the body, columns mirrored, margins of 360 twips, and "
              "nothing inside the body touching its outline");

} // namespace romwire::layout
