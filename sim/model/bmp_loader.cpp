// BMP decoding through SDL_LoadBMP_RW, converted to bottom-up RGB24.
#include "sim/model/bmp_loader.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>

#include "files/regular_file.h"

namespace lanivox {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

std::int32_t le32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                                   (std::uint32_t(p[3]) << 24));
}

// Looks at the declared size before SDL does: SDL allocates width x height first and
// decodes after, so a header claiming 3000000 x 2000000 would otherwise ask for terabytes.
// Returns what is wrong, or nothing.
std::string declaredSizeProblem(std::span<const std::uint8_t> b) {
  if (b.size() < 2 || b[0] != 'B' || b[1] != 'M') return "not a BMP file (no BM signature)";
  if (b.size() < 26) return "header runs past the end of the file";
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
  if (width > 0 && height > 0 && width <= kMaxBmpSide && height <= kMaxBmpSide && width * height <= kMaxBmpPixels)
    return {};
  return "declared size " + std::to_string(width) + " x " + std::to_string(height) + " is refused (sides 1 to " +
         std::to_string(kMaxBmpSide) + ", at most " + std::to_string(kMaxBmpPixels) + " pixels)";
}

std::optional<BmpImage> refuse(std::string* whyNot, std::string reason) {
  if (whyNot) *whyNot = std::move(reason);
  return std::nullopt;
}

}  // namespace

std::optional<BmpImage> decodeBmp(std::span<const std::uint8_t> bytes, int* decodedBitsPerPixel, std::string* whyNot) {
  if (bytes.size() > kMaxBmpFileSize) return refuse(whyNot, "larger than " + std::to_string(kMaxBmpFileSize) + " bytes");
  if (std::string problem = declaredSizeProblem(bytes); !problem.empty()) return refuse(whyNot, std::move(problem));

  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return refuse(whyNot, SDL_GetError());
  SurfacePtr decoded(SDL_LoadBMP_RW(rw, 1), SDL_FreeSurface);
  if (!decoded) return refuse(whyNot, std::string("the decoder refuses it: ") + SDL_GetError());
  if (decodedBitsPerPixel) *decodedBitsPerPixel = decoded->format->BitsPerPixel;

  SurfacePtr rgb(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGB24, 0), SDL_FreeSurface);
  if (!rgb) return refuse(whyNot, std::string("cannot convert to 24 bits: ") + SDL_GetError());
  if (rgb->w <= 0 || rgb->h <= 0 || rgb->w > kMaxBmpSide || rgb->h > kMaxBmpSide)
    return refuse(whyNot, "decoded size is refused");

  BmpImage image;
  image.width = rgb->w;
  image.height = rgb->h;
  const std::size_t rowBytes = std::size_t{3} * std::size_t(rgb->w);
  image.pixels.resize(rowBytes * std::size_t(rgb->h));
  if (SDL_LockSurface(rgb.get()) != 0) return refuse(whyNot, SDL_GetError());
  // SDL keeps rows top-down and pads them to its pitch; ours go bottom-up, unpadded.
  const auto* src = static_cast<const std::uint8_t*>(rgb->pixels);
  for (std::int32_t y = 0; y < rgb->h; ++y)
    std::memcpy(image.pixels.data() + rowBytes * std::size_t(rgb->h - 1 - y), src + std::size_t(rgb->pitch) * std::size_t(y),
                rowBytes);
  SDL_UnlockSurface(rgb.get());
  return image;
}

std::optional<BmpImage> loadBmp(const char* path, int* decodedBitsPerPixel, std::string* whyNot) {
  // Never blocks: a FIFO or device under the name is refused before anything is read.
  files::ReadResult read = files::readRegularFile(path, kMaxBmpFileSize);
  if (!read) return refuse(whyNot, std::move(read.reason));
  return decodeBmp(read.bytes, decodedBitsPerPixel, whyNot);
}

}  // namespace lanivox
