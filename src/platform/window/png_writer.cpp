/*
 * Builds a PNG in memory, then writes it to disk. EncodePng filters the rows, deflates them with
 * zlib and wraps each part with Chunk. WritePng encodes before it opens the file, so an image that
 * cannot be encoded leaves an existing file untouched.
 */
#include "platform/window/png_writer.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace engine {

namespace {

void PutU32(std::vector<unsigned char>& out, uint32_t v) {
    // PNG stores integers highest byte first, so 13 goes out as 0, 0, 0, 13.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

void Chunk(std::vector<unsigned char>& out, const char type[4], const unsigned char* data,
           size_t n) {
    PutU32(out, uint32_t(n));
    // The length counts the data alone, but the checksum covers type and data. An index is kept
    // because the inserts may move the buffer.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + n);
    uLong crc = crc32(0L, out.data() + start, uInt(n + 4));
    PutU32(out, uint32_t(crc));
}

}  // namespace

std::vector<unsigned char> EncodePng(const Bitmap& image) {
    if (image.empty()) throw std::runtime_error("cannot encode an empty image as PNG");
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

    unsigned char header[13];
    auto be32 = [](unsigned char* p, uint32_t v) {
        p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
    };
    be32(header, uint32_t(image.width));
    be32(header + 4, uint32_t(image.height));
    header[8] = 8;   // bits per channel
    header[9] = 6;   // colour type: RGBA
    header[10] = 0;  // deflate
    header[11] = 0;  // adaptive filtering (each row says its filter)
    header[12] = 0;  // no interlace
    Chunk(out, "IHDR", header, sizeof header);

    // Each row starts with its filter byte; "Sub" (1) makes flat areas of
    // screenshots compress far better than no filter.
    const size_t row = size_t(image.width) * 4;
    std::vector<unsigned char> raw((row + 1) * size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        unsigned char* dst = &raw[size_t(y) * (row + 1)];
        const uint8_t* src = image.at(0, y);
        dst[0] = 1;
        // Stores the difference, modulo 256, from the same channel of the pixel to the left; the
        // first pixel subtracts 0. A 7 after a 10 becomes 253, and 10 + 253 wraps back to 7.
        for (size_t i = 0; i < row; ++i) dst[1 + i] = uint8_t(src[i] - (i >= 4 ? src[i - 4] : 0));
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    // packedSize goes in as the buffer's capacity and comes back as the packed length, so the
    // chunk below uses it rather than packed.size().
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK)
        throw std::runtime_error("zlib failed to compress the PNG image data");
    Chunk(out, "IDAT", packed.data(), packedSize);
    Chunk(out, "IEND", nullptr, 0);
    return out;
}

void WritePng(const std::string& path, const Bitmap& image) {
    std::vector<unsigned char> bytes = EncodePng(image);
    std::ofstream f(path, std::ios::binary);
    if (!f)
        throw std::runtime_error("cannot write the PNG '" + path + "': " + std::strerror(errno) +
                                 "; check that the folder exists and is writable");
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f) throw std::runtime_error("writing the PNG '" + path + "' failed (disk full?)");
}

}  // namespace engine
