// BMP decoding through SDL_LoadBMP_RW, converted to bottom-up RGB24.
#include "sim/model/bmp_loader.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace lanivox {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

std::int32_t le32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                                   (std::uint32_t(p[3]) << 24));
}

// Looks at the declared size before SDL does: SDL allocates width x height first and
// decodes after, so a header claiming 3000000 x 2000000 would otherwise ask for terabytes.
bool declaredSizeIsSane(std::span<const std::uint8_t> b) {
  if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return false;
  const std::int32_t headerSize = le32(&b[14]);
  std::int64_t width = 0;
  std::int64_t height = 0;
  if (headerSize == 12) {  // OS/2 1.x: 16-bit sides
    width = b[18] | (b[19] << 8);
    height = b[20] | (b[21] << 8);
  } else {
    width = le32(&b[18]);
    height = le32(&b[22]);
  }
  if (height < 0) height = -height;  // top-down rows
  return width > 0 && height > 0 && width <= kMaxBmpSide && height <= kMaxBmpSide &&
         width * height <= kMaxBmpPixels;
}

}  // namespace

std::optional<BmpImage> decodeBmp(std::span<const std::uint8_t> bytes, int* decodedBitsPerPixel) {
  if (bytes.size() > kMaxBmpFileSize || !declaredSizeIsSane(bytes)) return std::nullopt;

  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return std::nullopt;
  SurfacePtr decoded(SDL_LoadBMP_RW(rw, 1), SDL_FreeSurface);
  if (!decoded) return std::nullopt;
  if (decodedBitsPerPixel) *decodedBitsPerPixel = decoded->format->BitsPerPixel;

  SurfacePtr rgb(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGB24, 0), SDL_FreeSurface);
  if (!rgb || rgb->w <= 0 || rgb->h <= 0 || rgb->w > kMaxBmpSide || rgb->h > kMaxBmpSide) return std::nullopt;

  BmpImage image;
  image.width = rgb->w;
  image.height = rgb->h;
  const std::size_t rowBytes = std::size_t{3} * std::size_t(rgb->w);
  image.pixels.resize(rowBytes * std::size_t(rgb->h));
  if (SDL_LockSurface(rgb.get()) != 0) return std::nullopt;
  // SDL keeps rows top-down and pads them to its pitch; ours go bottom-up, unpadded.
  const auto* src = static_cast<const std::uint8_t*>(rgb->pixels);
  for (std::int32_t y = 0; y < rgb->h; ++y)
    std::memcpy(image.pixels.data() + rowBytes * std::size_t(rgb->h - 1 - y), src + std::size_t(rgb->pitch) * std::size_t(y),
                rowBytes);
  SDL_UnlockSurface(rgb.get());
  return image;
}

std::optional<BmpImage> loadBmp(const char* path, int* decodedBitsPerPixel) {
  if (!path) return std::nullopt;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), std::fclose);
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    if (bytes.size() + got > kMaxBmpFileSize) return std::nullopt;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  if (std::ferror(file.get())) return std::nullopt;
  return decodeBmp(bytes, decodedBitsPerPixel);
}

}  // namespace lanivox
