// The procedural textures: maple boards with arrows, a marbled ball, a striped pin, soft shadows.
#include "tools/modelgen/images.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace lanivox::modelgen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float hash(int x, int y, int z) {
  std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(z) * 2147483647u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF);
}

float smooth(float f) { return f * f * (3.0f - 2.0f * f); }

// Value noise in 3D, 0..1.
float noise(float x, float y, float z) {
  const int ix = int(std::floor(x)), iy = int(std::floor(y)), iz = int(std::floor(z));
  const float fx = smooth(x - float(ix)), fy = smooth(y - float(iy)), fz = smooth(z - float(iz));
  float v[2][2][2];
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b)
      for (int c = 0; c < 2; ++c) v[a][b][c] = hash(ix + a, iy + b, iz + c);
  auto l = [](float p, float q, float f) { return p + (q - p) * f; };
  return l(l(l(v[0][0][0], v[1][0][0], fx), l(v[0][1][0], v[1][1][0], fx), fy),
           l(l(v[0][0][1], v[1][0][1], fx), l(v[0][1][1], v[1][1][1], fx), fy), fz);
}

float turbulence(float x, float y, float z) {
  float sum = 0.0f, scale = 1.0f;
  for (int octave = 0; octave < 4; ++octave, scale *= 2.0f) sum += noise(x * scale, y * scale, z * scale) / scale;
  return sum / 1.875f;
}

Rgb mix(const Rgb& a, const Rgb& b, float f) {
  f = std::clamp(f, 0.0f, 1.0f);
  return {a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, a[2] + (b[2] - a[2]) * f};
}

Rgb scaled(const Rgb& c, float f) { return {c[0] * f, c[1] * f, c[2] * f}; }

float smoothstep(float e0, float e1, float x) { return smooth(std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f)); }

}  // namespace

void Image::set(int x, int y, const Rgb& c) {
  std::uint8_t* p = &rgb[std::size_t(3 * (y * width + x))];
  for (int k = 0; k < 3; ++k) p[k] = std::uint8_t(std::clamp(c[k], 0.0f, 255.0f) + 0.5f);
}

Image pinImage() {
  // t runs up the pin; two red stripes around the neck, the classic ten-pin look.
  Image img(32, 256);
  const Rgb white = {246.0f, 244.0f, 238.0f};
  const Rgb red = {200.0f, 16.0f, 24.0f};
  for (int y = 0; y < img.height; ++y) {
    const float h = kPinHeight * (float(y) + 0.5f) / float(img.height);
    const bool stripe = (h >= 9.3f && h <= 9.75f) || (h >= 10.15f && h <= 10.6f);
    for (int x = 0; x < img.width; ++x) img.set(x, y, stripe ? red : white);
  }
  return img;
}

Image ballImage() {
  // Equirectangular: s is the angle about y, t the latitude from the bottom pole.
  Image img(256, 128);
  const Rgb deep = {18.0f, 22.0f, 70.0f};
  const Rgb swirl = {90.0f, 40.0f, 130.0f};
  const Rgb hole = {6.0f, 6.0f, 8.0f};
  // Thumb and two finger holes, as directions from the ball's centre.
  const std::array<std::array<float, 3>, 3> holes = {{{0.0f, 0.50f, 0.866f}, {-0.22f, 0.82f, 0.53f}, {0.22f, 0.82f, 0.53f}}};
  for (int y = 0; y < img.height; ++y) {
    const float lat = kPi * ((float(y) + 0.5f) / float(img.height) - 0.5f);
    for (int x = 0; x < img.width; ++x) {
      const float lon = 2.0f * kPi * (float(x) + 0.5f) / float(img.width);
      const float d[3] = {std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
      const float t = turbulence(2.0f * d[0] + 5.0f, 2.0f * d[1] + 5.0f, 2.0f * d[2] + 5.0f);
      Rgb c = mix(deep, swirl, 0.5f + 0.5f * std::sin(9.0f * d[1] + 14.0f * t));
      for (const auto& h : holes) {
        const float n = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
        const float cosA = (d[0] * h[0] + d[1] * h[1] + d[2] * h[2]) / n;
        const float angle = std::acos(std::clamp(cosA, -1.0f, 1.0f));
        c = mix(hole, c, smoothstep(0.11f, 0.15f, angle));
      }
      img.set(x, y, c);
    }
  }
  return img;
}

Image shineImage() {
  // s is the angle from the highlight's centre (0) to where it has faded out (1).
  Image img(64, 4);
  for (int x = 0; x < img.width; ++x) {
    const float s = (float(x) + 0.5f) / float(img.width);
    const float v = 235.0f * std::pow(1.0f - smoothstep(0.0f, 1.0f, s), 3.0f);
    for (int y = 0; y < img.height; ++y) img.set(x, y, {v, v, v});
  }
  return img;
}

Image shadowImage(const Rgb& rim) {
  Image img(64, 64);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const float u = 2.0f * (float(x) + 0.5f) / float(img.width) - 1.0f;
      const float v = 2.0f * (float(y) + 0.5f) / float(img.height) - 1.0f;
      const float r = std::sqrt(u * u + v * v);
      img.set(x, y, mix(scaled(rim, 0.18f), rim, smoothstep(0.25f, 1.0f, r)));
    }
  return img;
}

Image laneImage() {
  Image img(256, 1024);
  const float boardWidth = 2.0f * kDeckHalfWidth / float(kBoards);
  const Rgb arrow = {120.0f, 24.0f, 20.0f};
  const Rgb mark = {40.0f, 28.0f, 22.0f};
  for (int y = 0; y < img.height; ++y) {
    const float z = kDeckFar + (kDeckNear - kDeckFar) * (float(y) + 0.5f) / float(img.height);
    for (int x = 0; x < img.width; ++x) {
      const float wx = -kDeckHalfWidth + 2.0f * kDeckHalfWidth * (float(x) + 0.5f) / float(img.width);
      const float boardPos = (wx + kDeckHalfWidth) / boardWidth;
      const int board = std::min(int(boardPos), kBoards - 1);  // 0 at x = -21
      const float within = boardPos - float(board);
      // Each board its own shade, long grain along the lane, a dark seam between boards.
      const float shade = 0.92f + 0.1f * hash(board, 7, 3);
      const float grain = turbulence(float(board) * 3.1f + within * 2.0f, z * 0.08f, 1.5f);
      Rgb c = scaled(kMaple, shade * (0.9f + 0.2f * grain));
      if (within < 0.06f || within > 0.94f) c = scaled(c, 0.78f);

      // Seven arrows on every fifth board, a V pointing toward the pins, tips at z 36..38.4;
      // guide dots at z = 52.
      auto boardCentre = [&](int fromCentre) { return -kDeckHalfWidth + (float(fromCentre + kBoards / 2) + 0.5f) * boardWidth; };
      for (int k = -15; k <= 15; k += 5) {
        const float along = z - (36.0f + 0.8f * float(std::abs(k) / 5));  // 0 at the tip, 4 at the base
        if (along >= 0.0f && along <= 4.0f && std::abs(wx - boardCentre(k)) <= 0.8f * along / 4.0f) c = arrow;
      }
      for (int k : {-17, -12, -7, -2, 2, 7, 12, 17})
        if (std::hypot(wx - boardCentre(k), z - 52.0f) < 0.4f) c = mark;
      if (z > 60.0f && z < 60.5f) c = mark;
      img.set(x, y, c);
    }
  }
  return img;
}

Image gutterImage() {
  Image img(64, 64);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      img.set(x, y, scaled(kGutterGrey, 0.9f + 0.15f * noise(float(x) * 0.5f, float(y) * 0.05f, 0.0f)));
  return img;
}

Image cappingImage() {
  Image img(64, 64);
  const Rgb walnut = {92.0f, 58.0f, 36.0f};
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      img.set(x, y, scaled(walnut, 0.85f + 0.3f * turbulence(float(x) * 0.4f, float(y) * 0.03f, 9.0f)));
  return img;
}

Image pitImage() {
  Image img(64, 64);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const float v = 22.0f + 14.0f * turbulence(float(x) * 0.3f, float(y) * 0.3f, 4.0f);
      img.set(x, y, {v, v, v * 1.1f});
    }
  return img;
}

}  // namespace lanivox::modelgen
