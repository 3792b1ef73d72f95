// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the program's icons from ui/icons/romwire.svg: a PNG for every
// hicolor size under ui/icons/hicolor/, and app/romwire.ico for the program
// file. Each picture is the SVG drawn at that size with every pixel made
// either black or transparent, so that it stays the two-colour silhouette at
// every size. The pictures are committed, so building the program needs no
// SVG renderer; scripts/icons runs this after the SVG changes, and the tests
// run it with --check, which compares the committed pictures with what the
// SVG gives instead of writing them.
//
// Usage: render_icons [--check] SOURCE_DIR

#include "application_identity.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr std::array<int, 5> IcoSizes = {16, 24, 32, 48, 256};

QImage Silhouette(QSvgRenderer& svg, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, qAlpha(image.pixel(x, y)) >= 128 ? qRgba(0, 0, 0, 255) : qRgba(0, 0, 0, 0));
    return image;
}

QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void PutLittleEndian(QByteArray& out, unsigned value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// An ICO file holding each image as PNG data, as Windows Vista and later read it.
QByteArray Ico(const std::vector<QImage>& images)
{
    QByteArray header, data;
    PutLittleEndian(header, 0, 2); // reserved
    PutLittleEndian(header, 1, 2); // an icon
    PutLittleEndian(header, unsigned(images.size()), 2);
    const unsigned firstOffset = unsigned(6 + 16 * images.size());
    for (const QImage& image : images) {
        const QByteArray png = Png(image);
        header.append(char(image.width() >= 256 ? 0 : image.width()));
        header.append(char(image.height() >= 256 ? 0 : image.height()));
        PutLittleEndian(header, 0, 2); // no palette, reserved
        PutLittleEndian(header, 1, 2); // colour planes
        PutLittleEndian(header, 32, 2); // bits per pixel
        PutLittleEndian(header, unsigned(png.size()), 4);
        PutLittleEndian(header, firstOffset + unsigned(data.size()), 4);
        data.append(png);
    }
    return header + data;
}

QImage Decoded(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// Writes `bytes` to `path`, or with `check` compares the pictures already
// there with `expected`; tells whether all is well.
bool PutOrCheck(const QString& path, const QByteArray& bytes, const std::vector<QImage>& expected, bool check)
{
    if (!check) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(path));
            return false;
        }
        return true;
    }
    QImageReader reader(path);
    for (const QImage& want : expected) {
        const QImage have = reader.read();
        if (have.isNull() || Decoded(have) != Decoded(want)) {
            std::fprintf(stderr, "render_icons: %s does not hold romwire.svg drawn at %dx%d; run scripts/icons\n",
                         qPrintable(path), want.width(), want.height());
            return false;
        }
        reader.jumpToNextImage();
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != (check ? 3 : 2)) {
        std::fprintf(stderr, "usage: render_icons [--check] SOURCE_DIR\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[argc - 1]);
    QSvgRenderer svg(source + QStringLiteral("/ui/icons/romwire.svg"));
    if (!svg.isValid()) {
        std::fprintf(stderr, "render_icons: cannot read %s/ui/icons/romwire.svg\n", qPrintable(source));
        return 1;
    }

    bool good = true;
    for (const int size : romwire::ApplicationIconSizes) {
        const QImage image = Silhouette(svg, size);
        const QString path = source + QStringLiteral("/ui/icons/hicolor/%1x%1/apps/romwire.png").arg(size);
        good = PutOrCheck(path, Png(image), {image}, check) && good;
    }
    std::vector<QImage> icoImages;
    for (const int size : IcoSizes)
        icoImages.push_back(Silhouette(svg, size));
    good = PutOrCheck(source + QStringLiteral("/app/romwire.ico"), Ico(icoImages), icoImages, check) && good;
    return good ? 0 : 1;
}
