// The program's name, version and icon: the 48 x 48 two-colour silhouette of
// a chip seen from above.

#include "application_identity.h"
#include "form1.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace romwire::test {
namespace {

QImage IconImage() { return ApplicationIcon().pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32); }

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

TEST(ApplicationIdentityTest, IconIsABlackSilhouetteOnATransparentGround)
{
    const QIcon icon = ApplicationIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(48, 48)));
    const QImage image = IconImage();
    ASSERT_EQ(image.size(), QSize(48, 48));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const QRgb pixel = image.pixel(x, y);
            EXPECT_TRUE(pixel == qRgba(0, 0, 0, 255) || qAlpha(pixel) == 0) << x << "," << y;
        }
}

TEST(ApplicationIdentityTest, IconShowsABody24WideWithNotchSevenLegsASideAndASlot)
{
    const QImage icon = IconImage();
    // Between two legs a row crosses the body alone.
    EXPECT_EQ(OpaqueAlong(icon, 9), 24);
    int bodyLeft = 0;
    while (!Opaque(icon, bodyLeft, 9))
        ++bodyLeft;
    EXPECT_EQ(bodyLeft + 12, 24) << "the body is centred";
    // Legs stand out on both sides, seven each.
    EXPECT_EQ(RunsDown(icon, bodyLeft - 3), 7);
    EXPECT_EQ(RunsDown(icon, 47 - (bodyLeft - 3)), 7);
    // The notch: a gap in the middle of the body's top edge, body either side.
    int top = 0;
    while (!Opaque(icon, bodyLeft, top))
        ++top;
    EXPECT_FALSE(Opaque(icon, 23, top) || Opaque(icon, 24, top));
    EXPECT_TRUE(Opaque(icon, bodyLeft + 2, top) && Opaque(icon, 47 - bodyLeft - 2, top));
    // The slot: narrow, upright, in the middle, with body around it.
    int slotTop = -1, slotBottom = -1, slotWidth = 0;
    for (int y = top + 6; y < 48; ++y)
        if (!Opaque(icon, 23, y) && Opaque(icon, bodyLeft + 1, y)) {
            slotTop = slotTop < 0 ? y : slotTop;
            slotBottom = y;
        }
    for (int x = bodyLeft; x < bodyLeft + 24; ++x)
        slotWidth += !Opaque(icon, x, (slotTop + slotBottom) / 2);
    EXPECT_GT(slotTop, 0);
    EXPECT_LE(slotWidth, 6);
    EXPECT_GT(slotBottom - slotTop + 1, 2 * slotWidth) << "upright";
}

TEST(ApplicationIdentityTest, WindowCarriesTheIconAndTheProgramsName)
{
    Form1 window;
    EXPECT_EQ(window.windowTitle(), "romwire");
    EXPECT_EQ(window.windowIcon().pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32), IconImage());
}

} // namespace
} // namespace romwire::test
