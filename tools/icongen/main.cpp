// icongen: draws the program's icon, a ten-pin with a ball in front of it, as RGBA PNGs at the
// sizes desktops ask for (OUTDIR/NxN/apps/NAME.png, the layout of an icon theme).
//
// Usage: icongen OUTDIR NAME SIZE...
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"

namespace {

// Base-to-top outline of the pin (height, radius), in the units of the pin model: 15 tall.
constexpr std::array<std::array<float, 2>, 23> kPinProfile{{
    {0.0f, 1.0f},   {0.4f, 1.3f},   {1.2f, 1.75f},  {2.2f, 2.1f},   {3.2f, 2.32f},  {4.3f, 2.4f},
    {5.4f, 2.34f},  {6.4f, 2.14f},  {7.4f, 1.84f},  {8.3f, 1.45f},  {9.1f, 1.1f},   {9.8f, 0.93f},
    {10.4f, 0.9f},  {11.1f, 0.95f}, {11.8f, 1.08f}, {12.6f, 1.22f}, {13.3f, 1.27f}, {13.9f, 1.22f},
    {14.4f, 1.05f}, {14.75f, 0.72f}, {14.9f, 0.45f}, {14.97f, 0.25f}, {15.0f, 0.0f},
}};

struct Colour {
  float r, g, b, a;
};

// The pin's radius at height h (0 at the base, 15 at the top), 0 outside it.
float pinRadius(float h) {
  if (h < 0 || h > 15) return 0;
  for (std::size_t i = 1; i < kPinProfile.size(); ++i) {
    const auto [h1, r1] = kPinProfile[i];
    if (h <= h1) {
      const auto [h0, r0] = kPinProfile[i - 1];
      return r0 + (r1 - r0) * (h - h0) / (h1 - h0);
    }
  }
  return 0;
}

// Light from the upper left, in front.
float lambert(float nx, float ny, float nz) {
  const float lx = -0.45f, ly = -0.5f, lz = 0.74f;
  return std::max(0.0f, nx * lx + ny * ly + nz * lz);
}

// The colour of the icon at (u, v) in [0, 1] (v downward), over a transparent background.
Colour sample(float u, float v) {
  constexpr float kOutline = 0.022f;
  Colour c{0, 0, 0, 0};
  const Colour outline{0.13f, 0.13f, 0.16f, 1};

  // The pin: 0.9 of the height, left of centre.
  constexpr float kPinTop = 0.04f, kPinBottom = 0.95f, kPinX = 0.38f;
  const float unit = (kPinBottom - kPinTop) / 15.0f;
  const float h = (kPinBottom - v) / unit;
  const float dx = (u - kPinX) / unit;
  const float r = pinRadius(h);
  const float grown = std::max(pinRadius(h - kOutline / unit), pinRadius(h + kOutline / unit)) + kOutline / unit;
  if (h > -kOutline / unit && h < 15 + kOutline / unit && std::fabs(dx) < grown) c = outline;
  if (r > 0 && std::fabs(dx) < r) {
    const float nx = dx / r;
    const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx));
    const float light = 0.35f + 0.75f * lambert(nx, 0, nz);
    const bool stripe = (h > 9.45f && h < 9.95f) || (h > 10.55f && h < 11.05f);
    const Colour base = stripe ? Colour{0.82f, 0.1f, 0.12f, 1} : Colour{0.97f, 0.96f, 0.92f, 1};
    c = {std::min(1.0f, base.r * light), std::min(1.0f, base.g * light), std::min(1.0f, base.b * light), 1};
  }

  // The ball, in front, lower right.
  constexpr float kBallX = 0.66f, kBallY = 0.72f, kBallR = 0.25f;
  const float bx = (u - kBallX) / kBallR, by = (v - kBallY) / kBallR;
  const float d2 = bx * bx + by * by;
  const float grownR = 1 + kOutline / kBallR;
  if (d2 < grownR * grownR) c = outline;
  if (d2 < 1) {
    const float bz = std::sqrt(1 - d2);
    const float light = 0.3f + 0.8f * lambert(bx, by, bz);
    // A highlight where the surface faces halfway between the light and the eye.
    const float hx = -0.45f * 0.5f, hy = -0.5f * 0.5f, hz = (0.74f + 1) * 0.5f;
    const float hn = std::sqrt(hx * hx + hy * hy + hz * hz);
    const float shine = std::pow(std::max(0.0f, (bx * hx + by * hy + bz * hz) / hn), 40.0f);
    c = {std::min(1.0f, 0.16f * light + shine), std::min(1.0f, 0.24f * light + shine),
         std::min(1.0f, 0.62f * light + shine), 1};
    // Three finger holes.
    constexpr std::array<std::array<float, 3>, 3> kHoles{{{-0.2f, -0.48f, 0.12f}, {0.14f, -0.5f, 0.12f}, {-0.05f, -0.1f, 0.14f}}};
    for (const auto& [hx0, hy0, hr] : kHoles) {
      const float ex = bx - hx0, ey = by - hy0;
      if (ex * ex + ey * ey < hr * hr) c = {0.04f, 0.05f, 0.12f, 1};
    }
  }
  return c;
}

// size x size RGBA, 8x8 samples a pixel.
std::vector<std::uint8_t> draw(int size) {
  constexpr int kSamples = 8;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float r = 0, g = 0, b = 0, a = 0;  // premultiplied sums
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Colour c = sample((x + (sx + 0.5f) / kSamples) / size, (y + (sy + 0.5f) / kSamples) / size);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      const auto byte = [](float f) { return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
      p[0] = a > 0 ? byte(r / a) : 0;
      p[1] = a > 0 ? byte(g / a) : 0;
      p[2] = a > 0 ? byte(b / a) : 0;
      p[3] = byte(a / (kSamples * kSamples));
    }
  }
  return rgba;
}

bool writePng(const std::string& path, int size, const std::vector<std::uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

}  // namespace

constexpr const char* kUsage =
    "icongen OUTDIR NAME SIZE...\n"
    "Draws the program's icon into OUTDIR/SIZExSIZE/apps/NAME.png for each SIZE (16 to 1024).\n"
    "Exit status: 0 when every picture is written, 1 when one cannot be (or standard output,\n"
    "for --help and --version), 2 for a bad command line.\n";

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (const std::optional<int> status = lanivox::cli::standardOption(argv[i], "icongen", kUsage)) return *status;
  }
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') {
      return lanivox::cli::unknownOption("icongen", argv[i]);
    }
  }
  if (argc < 4) return lanivox::cli::usageError("icongen", lanivox::cli::seeHelp("needs OUTDIR, NAME and at least one SIZE"));
  // Every size is checked before the first picture is drawn.
  std::vector<int> sizes;
  for (int i = 3; i < argc; ++i) {
    const auto size = lanivox::cli::parseInteger(argv[i], 16, 1024);
    if (!size) return lanivox::cli::usageError("icongen", "size " + size.error);
    sizes.push_back(static_cast<int>(size.value));
  }
  for (const int size : sizes) {
    const std::string side = std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / (side + "x" + side) / "apps";
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    const std::string path = (folder / (std::string(argv[2]) + ".png")).string();
    if (made || !writePng(path, size, draw(size))) {
      std::fprintf(stderr, "icongen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
