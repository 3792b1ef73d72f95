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

inline constexpr TwipsRect Shape1{1200, 360, 2535, 5895};       // the chip body
inline constexpr TwipsRect Shape2{2040, 0, 855, 855};           // the notch circle
inline constexpr TwipsRect Label2{2040, 0, 855, 375};           // hides the circle's top and the edge beneath it
inline constexpr TwipsRect Command1{1920, 2400, 1095, 375};     // "Open"
inline constexpr TwipsRect Combo1{1680, 3120, 1575, 315};       // the target-chip box
inline constexpr TwipsRect Command2{1920, 3720, 1095, 375};     // "Save"
inline constexpr TwipsRect Label3{2040, 5280, 855, 255};        // the status label
inline constexpr TwipsRect ProgressBar1{1680, 5640, 1575, 375};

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

constexpr bool CentredOnBody(TwipsRect r) { return 2 * r.Left + r.Width == 2 * Shape1.Left + Shape1.Width; }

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
    for (TwipsRect r : {Shape1, Shape2, Label2, Command1, Combo1, Command2, Label3, ProgressBar1})
        if (!InWholePixels(r) || !CentredOnBody(r))
            return false;
    if (ClientWidth % TwipsPerPixel != 0 || ClientHeight % TwipsPerPixel != 0)
        return false;
    // 360 twips of margin: the body from the top and bottom, the boxes from the sides.
    if (Shape1.Top != 360 || ClientHeight - (Shape1.Top + Shape1.Height) != 360)
        return false;
    for (int row = 0; row < 16; ++row) {
        const TwipsRect leftBox = PinBox(PinSide::Left, row), rightBox = PinBox(PinSide::Right, row);
        const TwipsRect leftLabel = PinLabel(PinSide::Left, row), rightLabel = PinLabel(PinSide::Right, row);
        if (!InWholePixels(leftBox) || !InWholePixels(rightBox) || !InWholePixels(leftLabel)
            || !InWholePixels(rightLabel) || !Mirrored(leftBox, rightBox) || !Mirrored(leftLabel, rightLabel))
            return false;
        // Boxes stand outside the body like legs, labels just inside its edge.
        if (leftBox.Left + leftBox.Width >= Shape1.Left || !Inside(leftLabel, Shape1) || !Inside(rightLabel, Shape1))
            return false;
    }
    if (LeftBoxLeft != 360 || ClientWidth - (RightBoxLeft + PinBoxWidth) != 360)
        return false;
    for (TwipsRect r : {Command1, Combo1, Command2, Label3, ProgressBar1})
        if (!Inside(r, Shape1))
            return false;
    // The mask covers the notch circle's width and ends just below the body's top edge.
    return Label2.Left == Shape2.Left && Label2.Width == Shape2.Width && Label2.Top + Label2.Height > Shape1.Top;
}
} // namespace detail

static_assert(detail::LayoutIsConsistent(),
              "whole pixels, controls centred on the body, columns mirrored, margins of 360 twips, and "
              "nothing inside the body touching its outline");

} // namespace romwire::layout
