// SPDX-License-Identifier: GPL-3.0-or-later
// The program's name, version and icon: the two-colour silhouette of a chip
// seen from above, at every hicolor size, drawn at 48 x 48 as designed and
// scaled at the others.

#include "application_identity.h"
#include "form1.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace romwire::test {
namespace {

const std::vector<int> Sizes = {16, 24, 32, 48, 64, 128, 256};

QImage IconImage(int size = 48)
{
    return ApplicationIcon().pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool Opaque(const QImage& icon, int x, int y) { return qAlpha(icon.pixel(x, y)) == 255; }

// The runs of opaque pixels down one column or along one row.
int RunsDown(const QImage& icon, int x)
{
    int runs = 0;
    for (int y = 0; y < icon.height(); ++y)
        runs += Opaque(icon, x, y) && (y == 0 || !Opaque(icon, x, y - 1));
    return runs;
}

int OpaqueAlong(const QImage& icon, int y)
{
    int count = 0;
    for (int x = 0; x < icon.width(); ++x)
        count += Opaque(icon, x, y);
    return count;
}

TEST(ApplicationIdentityTest, NamesTheProgramRomwireVersion100)
{
    ApplyApplicationIdentity();
    EXPECT_EQ(QGuiApplication::applicationName(), "romwire");
    EXPECT_EQ(QGuiApplication::applicationVersion(), "1.00");
    EXPECT_EQ(QGuiApplication::desktopFileName(), "romwire");
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
}

TEST(ApplicationIdentityTest, IconIsABlackSilhouetteOnATransparentGroundAtEverySize)
{
    const QIcon icon = ApplicationIcon();
    ASSERT_FALSE(icon.isNull());
    std::vector<int> available;
    for (const QSize& size : icon.availableSizes()) {
        EXPECT_EQ(size.width(), size.height());
        available.push_back(size.width());
    }
    EXPECT_EQ(available, Sizes);
    for (const int size : Sizes) {
        const QImage image = IconImage(size);
        ASSERT_EQ(image.size(), QSize(size, size));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = image.pixel(x, y);
                ASSERT_TRUE(pixel == qRgba(0, 0, 0, 255) || qAlpha(pixel) == 0) << size << ": " << x << "," << y;
            }
    }
}

// At 48 x 48 the body is 24 wide; the other sizes are that drawing scaled.
TEST(ApplicationIdentityTest, IconShowsABodyHalfItsWidthWithNotchSevenLegsASideAndASlot)
{
    for (const int n : Sizes) {
        SCOPED_TRACE(std::to_string(n) + "x" + std::to_string(n));
        const QImage icon = IconImage(n);
        const auto scaled = [n](int pixelsAt48) { return pixelsAt48 * n / 48; };
        // Between two legs a row crosses the body alone.
        const int betweenLegs = scaled(9);
        EXPECT_EQ(OpaqueAlong(icon, betweenLegs), n / 2);
        int bodyLeft = 0;
        while (!Opaque(icon, bodyLeft, betweenLegs))
            ++bodyLeft;
        EXPECT_EQ(bodyLeft, n / 4) << "the body is centred";
        // Legs stand out on both sides, seven each.
        const int legs = bodyLeft - 1 - scaled(2);
        EXPECT_EQ(RunsDown(icon, legs), 7);
        EXPECT_EQ(RunsDown(icon, n - 1 - legs), 7);
        // The notch: a gap in the middle of the body's top edge, body either side.
        int top = 0;
        while (!Opaque(icon, bodyLeft, top))
            ++top;
        EXPECT_FALSE(Opaque(icon, n / 2 - 1, top) || Opaque(icon, n / 2, top));
        EXPECT_TRUE(Opaque(icon, bodyLeft + scaled(2), top) && Opaque(icon, n - 1 - bodyLeft - scaled(2), top));
        // The slot: narrow, upright, in the middle, with body around it.
        int slotTop = -1, slotBottom = -1, slotWidth = 0;
        for (int y = top + scaled(6); y < n; ++y)
            if (!Opaque(icon, n / 2 - 1, y) && Opaque(icon, bodyLeft + 1, y)) {
                slotTop = slotTop < 0 ? y : slotTop;
                slotBottom = y;
            }
        for (int x = bodyLeft; x < bodyLeft + n / 2; ++x)
            slotWidth += !Opaque(icon, x, (slotTop + slotBottom) / 2);
        EXPECT_GT(slotTop, 0);
        EXPECT_GE(slotWidth, 1);
        EXPECT_LE(slotWidth, std::max(2, scaled(6)));
        EXPECT_GT(slotBottom - slotTop + 1, 2 * slotWidth) << "upright";
    }
}

TEST(ApplicationIdentityTest, WindowCarriesTheIconAndTheProgramsName)
{
    Form1 window;
    EXPECT_EQ(window.windowTitle(), "romwire");
    EXPECT_EQ(window.windowIcon().pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32), IconImage());
}

} // namespace
} // namespace romwire::test
