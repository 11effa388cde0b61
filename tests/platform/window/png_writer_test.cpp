/*
 * Encodes small bitmaps to PNG in memory and reads them back with a decoder written here on top of
 * zlib. The decoder walks the chunks, inflates the joined image data and undoes the row filter,
 * giving a bitmap to compare byte for byte. It handles only what the encoder is expected to write:
 * 8-bit RGBA with the Sub filter on every row. A last test covers the error for a path that cannot
 * be written.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "platform/window/png_writer.h"

namespace engine {
namespace {

uint32_t Be32(const unsigned char* p) {
    // Each byte is widened before shifting, as a byte of 0x80 or more shifted by 24 would overflow
    // a signed int.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Reads back what EncodePng wrote: chunks with valid CRCs, one IDAT, rows
// un-filtered (Sub), so the encoder is checked against the format, not itself.
Bitmap Decode(const std::vector<unsigned char>& png) {
    const unsigned char sig[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(sig, sig + 8, png.begin()));
    size_t at = 8;
    Bitmap img;
    std::vector<unsigned char> idat;
    bool ended = false;
    // A chunk is a 4-byte length, a 4-byte type, n bytes of data and a 4-byte CRC, so even an
    // empty one takes 12 bytes.
    while (at + 12 <= png.size()) {
        uint32_t n = Be32(&png[at]);
        std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
        // The CRC covers the type and the data but not the length, hence n + 4 bytes from offset
        // 4.
        uLong crc = crc32(0, &png[at + 4], uInt(n + 4));
        EXPECT_EQ(crc, Be32(&png[at + 8 + n])) << type;
        if (type == "IHDR") {
            img.width = int(Be32(&png[at + 8]));
            img.height = int(Be32(&png[at + 12]));
            EXPECT_EQ(png[at + 16], 8);
            EXPECT_EQ(png[at + 17], 6);
        } else if (type == "IDAT") {
            idat.insert(idat.end(), &png[at + 8], &png[at + 8 + n]);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + n;
    }
    EXPECT_TRUE(ended);
    const size_t row = size_t(img.width) * 4;
    // Each row has one filter byte before its pixels: a 5 x 3 image inflates to (20 + 1) * 3 = 63
    // bytes.
    std::vector<unsigned char> raw((row + 1) * size_t(img.height));
    uLongf rawSize = uLongf(raw.size());
    EXPECT_EQ(uncompress(raw.data(), &rawSize, idat.data(), uLong(idat.size())), Z_OK);
    img.rgba.resize(row * size_t(img.height));
    for (int y = 0; y < img.height; ++y) {
        const unsigned char* src = &raw[size_t(y) * (row + 1)];
        EXPECT_EQ(src[0], 1) << "rows use the Sub filter";
        unsigned char* dst = &img.rgba[size_t(y) * row];
        // Sub stores each byte as its difference from the same channel one pixel to the left,
        // modulo 256. Alpha going from 255 to 0 is stored as 1, and 255 + 1 wraps back to 0. The
        // first pixel has no left neighbour and is stored as it is.
        for (size_t i = 0; i < row; ++i) dst[i] = uint8_t(src[1 + i] + (i >= 4 ? dst[i - 4] : 0));
    }
    return img;
}

TEST(PngWriter, EncodesPixelsExactly) {
    Bitmap img(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            uint8_t* p = img.at(x, y);
            p[0] = uint8_t(x * 50), p[1] = uint8_t(y * 100), p[2] = uint8_t(255 - x * 7),
            p[3] = uint8_t(x == 2 ? 0 : 255);
        }
    Bitmap back = Decode(EncodePng(img));
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.rgba, img.rgba);
}

TEST(PngWriter, UnwritablePathNamesThePath) {
    Bitmap img(1, 1);
    try {
        WritePng("/nonexistent-folder/shot.png", img);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/shot.png"), std::string::npos);
    }
}

}  // namespace
}  // namespace engine
