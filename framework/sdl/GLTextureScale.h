// Pixel work behind GLTexFromPixmap: power-of-two sizes, bilinear scaling
// and mipmap levels, on RGBA pixels with rows top to bottom.
#pragma once
#include <cstdint>
#include <vector>

namespace fw::gltexture {

// The smallest power of two that is at least n (1 for n below 2).
int NextPowerOfTwo(int n);

// Bilinear scaling to another size. Pixel centres line up, so a point at a
// fraction of the source's width and height lies at the same fraction of the
// result's; the edges repeat outward.
std::vector<uint8_t> ScaleBilinear(const std::vector<uint8_t>& pixels, int width, int height, int newWidth,
                                   int newHeight);

// The next smaller mipmap level: each side halved, but not below 1; each
// pixel is the average of the 2x2 (or 2x1) block it stands for.
std::vector<uint8_t> HalveBox(const std::vector<uint8_t>& pixels, int width, int height);

}  // namespace fw::gltexture
