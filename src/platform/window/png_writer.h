#pragma once
// WritePng: saves an Bitmap as an 8-bit RGBA PNG (screenshots). The pixel
// data is deflated with zlib; everything else of the format is written here.

#include <string>
#include <vector>

#include "platform/render/bitmap.h"

namespace engine {

// The whole file in memory.
std::vector<unsigned char> EncodePng(const Bitmap& image);
// Throws std::runtime_error naming the path when the file cannot be written.
void WritePng(const std::string& path, const Bitmap& image);

}  // namespace engine
