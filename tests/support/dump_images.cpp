// SPDX-License-Identifier: GPL-3.0-or-later
#include "dump_images.h"

#include "test_files.h"

#include <algorithm>
#include <array>
#include <set>

namespace romwire::test {

// Makes repeatable test images and applies read faults to them. MakeImage picks a generator by
// kind, and each one depends on nothing but size and seed. The faults work on any image: FlipBits
// changes the caller's image in place and draws from the caller's generator, while the functions
// that model a faulty chip return a new image. A data line number there is a bit position in the
// byte, an address line number a bit position in the address.
std::string KindName(ImageKind kind)
{
    switch (kind) {
    case ImageKind::Counter:
        return "counter";
    case ImageKind::Text:
        return "text";
    case ImageKind::Random:
        break;
    }
    return "random";
}

namespace {

// Each record is five bytes: four of the counter, low byte first, and the complement of their sum.
// With seed 0 the first value is 40503, or 0x9E37, stored as 37 9E 00 00 with checksum 2A.
std::vector<std::uint8_t> CounterTable(std::size_t size, std::uint32_t seed)
{
    std::vector<std::uint8_t> image(size);
    std::uint32_t value = seed * 2654435761u;
    // Only whole records are written; what is left at the end stays zero, such as the last 3 bytes
    // of 2048.
    for (std::size_t x = 0; x + 5 <= size; x += 5) {
        value += 40503u;
        std::uint8_t sum = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            image[x + k] = std::uint8_t(value >> (8 * k));
            sum = std::uint8_t(sum + image[x + k]);
        }
        image[x + 4] = std::uint8_t(~sum);
    }
    return image;
}

std::vector<std::uint8_t> Text(std::size_t size, std::uint32_t seed)
{
    static const std::array<std::string, 16> words = {
        "the",  "chip", "reads", "PRESS", "START", "score", "level", "GAME",
        "over", "high", "1UP",   "insert", "coin", "player", "ready", "bonus"};
    std::mt19937 random(seed);
    std::vector<std::uint8_t> image;
    image.reserve(size);
    // The last word may run past `size`, so the loop overshoots and the resize below cuts it off.
    while (image.size() < size) {
        const std::string& word = words[random() % words.size()];
        image.insert(image.end(), word.begin(), word.end());
        image.push_back(random() % 7 == 0 ? '\n' : ' ');
    }
    image.resize(size);
    return image;
}

} // namespace

std::vector<std::uint8_t> MakeImage(ImageKind kind, std::size_t size, std::uint32_t seed)
{
    switch (kind) {
    case ImageKind::Counter:
        return CounterTable(size, seed);
    case ImageKind::Text:
        return Text(size, seed);
    case ImageKind::Random:
        break;
    }
    return RandomBytes(size, seed);
}

// `count` may be at most the image's size, since addresses are drawn until that many different
// ones are found.
std::vector<FlippedByte> FlipBits(std::vector<std::uint8_t>& image, std::size_t count, std::mt19937& random)
{
    std::set<std::size_t> addresses;
    while (addresses.size() < count)
        addresses.insert(random() % image.size());
    std::vector<FlippedByte> flipped;
    // The set gives the addresses in ascending order, whatever order they were drawn in. The bits
    // are drawn only now, after all the addresses, so a seed's result depends on this sequence.
    for (std::size_t address : addresses) {
        const std::uint8_t good = image[address];
        // Exclusive or with a single bit always changes the byte, so Read never equals Good.
        image[address] = std::uint8_t(good ^ (1u << (random() % 8)));
        flipped.push_back({address, good, image[address]});
    }
    return flipped;
}

std::vector<std::uint8_t> WithStuckDataLine(std::vector<std::uint8_t> image, int line, int value)
{
    for (std::uint8_t& byte : image)
        byte = std::uint8_t(value != 0 ? byte | 1u << line : byte & ~(1u << line));
    return image;
}

std::vector<std::uint8_t> WithShortedDataLines(std::vector<std::uint8_t> image, int first, int second)
{
    for (std::uint8_t& byte : image) {
        const unsigned both = (byte >> first) & (byte >> second) & 1u;
        byte = std::uint8_t((byte & ~(1u << first | 1u << second)) | both << first | both << second);
    }
    return image;
}

std::vector<std::uint8_t> WithOpenAddressLine(const std::vector<std::uint8_t>& image, int line)
{
    std::vector<std::uint8_t> read(image.size());
    for (std::size_t x = 0; x < image.size(); ++x)
        read[x] = image[x | std::size_t{1} << line];
    return read;
}

std::vector<std::uint8_t> WithMirroredHalves(const std::vector<std::uint8_t>& image)
{
    std::vector<std::uint8_t> read(image.size());
    // In an image of 8 bytes, address 5 reads address 1. An empty image never enters the loop, so
    // there is no division by zero.
    for (std::size_t x = 0; x < image.size(); ++x)
        read[x] = image[x % (image.size() / 2)];
    return read;
}

} // namespace romwire::test
