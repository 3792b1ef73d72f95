// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing of the package, checked on the pixels of the rendered window:
// the body's outline, and the semicircular notch that opens the middle of
// its top edge with nothing of the circle above that edge.

#include "window_fixture.h"

#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace romwire::test {
namespace {

class DrawingTest : public WindowTest {
protected:
    DrawingTest()
        : image(window->grab().toImage()), ink(window->palette().color(QPalette::WindowText).rgb()),
          ground(window->palette().color(QPalette::Window).rgb())
    {
    }

    bool Ink(int x, int y) const { return image.pixel(x, y) == ink; }
    bool Ground(int x, int y) const { return image.pixel(x, y) == ground; }

    // Body corners and the notch, in pixels.
    static constexpr int BodyLeft = 80, BodyRight = 248, BodyTop = 24, BodyBottom = 416;
    static constexpr int NotchLeft = 136, NotchRight = 192, NotchBottom = 56;

    QImage image;
    QRgb ink;
    QRgb ground;
};

TEST_F(DrawingTest, RendersAtOnePixelPerLogicalPixel)
{
    ASSERT_EQ(image.size(), QSize(329, 441));
    EXPECT_NE(ink, ground);
}

TEST_F(DrawingTest, BodyOutlineIsOneInkPixelWideOnEverySide)
{
    for (int y = BodyTop; y <= BodyBottom; ++y) {
        EXPECT_TRUE(Ink(BodyLeft, y) && Ink(BodyRight, y)) << "y " << y;
        EXPECT_TRUE(Ground(BodyLeft - 1, y) && Ground(BodyRight + 1, y)) << "y " << y;
        if (y > BodyTop && y < BodyBottom) {
            EXPECT_TRUE(Ground(BodyLeft + 1, y) && Ground(BodyRight - 1, y)) << "y " << y;
        }
    }
    for (int x = BodyLeft; x <= BodyRight; ++x) {
        EXPECT_TRUE(Ink(x, BodyBottom)) << "x " << x;
        EXPECT_TRUE(Ground(x, BodyBottom + 1)) << "x " << x;
        if (x < NotchLeft || x > NotchRight) {
            EXPECT_TRUE(Ink(x, BodyTop)) << "x " << x;
        }
    }
}

TEST_F(DrawingTest, TopEdgeHasAGap57PixelsWideAboveTheNotch)
{
    for (int x = NotchLeft; x <= NotchRight; ++x)
        EXPECT_TRUE(Ground(x, BodyTop)) << "x " << x;
    EXPECT_TRUE(Ink(NotchLeft - 1, BodyTop));
    EXPECT_TRUE(Ink(NotchRight + 1, BodyTop));
}

TEST_F(DrawingTest, NothingOfTheCircleShowsAboveTheBodysTopEdge)
{
    for (int y = 0; y < BodyTop; ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_TRUE(Ground(x, y)) << "x " << x << " y " << y;
}

TEST_F(DrawingTest, NotchIsALowerHalfCircle57WideAnd32Deep)
{
    int minX = image.width(), maxX = -1, minY = image.height(), maxY = -1;
    for (int y = BodyTop + 1; y < 100; ++y) {
        for (int x = NotchLeft - 8; x <= NotchRight + 8; ++x) {
            if (!Ink(x, y))
                continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            // On the circle 57 across whose centre lies on the body's centre
            // line, 28.5 pixels down, and mirrored about that line.
            const double distance = std::hypot(x + 0.5 - 164.5, y + 0.5 - 28.5);
            EXPECT_NEAR(distance, 28.0, 1.5) << "x " << x << " y " << y;
            EXPECT_TRUE(Ink(328 - x, y)) << "x " << x << " y " << y;
        }
    }
    EXPECT_EQ(minX, NotchLeft);
    EXPECT_EQ(maxX, NotchRight);
    EXPECT_EQ(maxX - minX + 1, 57);
    EXPECT_EQ(minY, BodyTop + 1);
    EXPECT_EQ(maxY, NotchBottom);
    EXPECT_EQ(maxY - minY + 1, 32);
    EXPECT_TRUE(Ink(164, NotchBottom));
    EXPECT_TRUE(Ground(164, 40)) << "the notch is not filled";
}

} // namespace
} // namespace romwire::test
