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

Image shadowImage(const Rgb& surface) {
  // A dark disc, darkest at the middle. Its rim is the surface's colour deepened to that of the
  // pins' shadows rather than the surface's own: the same disc is drawn over the pit while the
  // ball falls, and a rim in the lane's colour would float there as a pale patch.
  Image img(64, 64);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const float u = 2.0f * (float(x) + 0.5f) / float(img.width) - 1.0f;
      const float v = 2.0f * (float(y) + 0.5f) / float(img.height) - 1.0f;
      const float r = std::sqrt(u * u + v * v);
      img.set(x, y, mix(scaled(surface, 0.12f), scaled(surface, 0.2f), smoothstep(0.2f, 1.0f, r)));
    }
  return img;
}

namespace {

// Signed distance (in the units of its arguments) to the solid triangle a-b-c, negative
// inside: the largest of the distances to the three edges' lines, exact near the edges.
float triangleDistance(float px, float pz, const std::array<float, 6>& v) {
  float d = -1e30f;
  for (int e = 0; e < 3; ++e) {
    const float ax = v[2 * e], az = v[2 * e + 1];
    const float bx = v[(2 * e + 2) % 6], bz = v[(2 * e + 3) % 6];
    const float cx = v[(2 * e + 4) % 6], cz = v[(2 * e + 5) % 6];
    float nx = bz - az, nz = -(bx - ax);
    const float len = std::hypot(nx, nz);
    nx /= len, nz /= len;
    // Outward: away from the third corner.
    if (nx * (cx - ax) + nz * (cz - az) > 0.0f) nx = -nx, nz = -nz;
    d = std::max(d, nx * (px - ax) + nz * (pz - az));
  }
  return d;
}

// Coverage of a shape whose signed distance at the pixel's centre is `d`, for a pixel `size`
// across: a one-pixel ramp, so edges are smooth at the texture's own resolution.
float coverage(float d, float size) { return std::clamp(0.5f - d / size, 0.0f, 1.0f); }

}  // namespace

Image laneImage() {
  // About 24 texels a unit across and 34 along: sharp where the low view comes close.
  Image img(kLaneTextureWidth, kLaneTextureHeight);
  const float boardWidth = 2.0f * kDeckHalfWidth / float(kBoards);
  const float texelX = 2.0f * kDeckHalfWidth / float(img.width);
  const float texelZ = (kDeckNear - kDeckFar) / float(img.height);
  const float texel = std::max(texelX, texelZ);
  const Rgb arrow = {120.0f, 24.0f, 20.0f};
  const Rgb mark = {40.0f, 28.0f, 22.0f};
  auto boardCentre = [&](int fromCentre) { return -kDeckHalfWidth + (float(fromCentre + kBoards / 2) + 0.5f) * boardWidth; };
  // Seven arrows on every fifth board, each a solid V pointing toward the pins with its tip at
  // z 36..38.4 and its base 4 further; guide dots at z = 52; a line across at z = 60.
  std::vector<std::array<float, 6>> arrows;
  for (int k = -15; k <= 15; k += 5) {
    const float tip = 36.0f + 0.8f * float(std::abs(k) / 5);
    const float c = boardCentre(k);
    arrows.push_back({c, tip, c - 0.8f, tip + 4.0f, c + 0.8f, tip + 4.0f});
  }
  std::vector<float> dots;
  for (int k : {-17, -12, -7, -2, 2, 7, 12, 17}) dots.push_back(boardCentre(k));

  for (int y = 0; y < img.height; ++y) {
    const float z = kDeckFar + (kDeckNear - kDeckFar) * (float(y) + 0.5f) / float(img.height);
    for (int x = 0; x < img.width; ++x) {
      const float wx = -kDeckHalfWidth + 2.0f * kDeckHalfWidth * (float(x) + 0.5f) / float(img.width);
      const float boardPos = (wx + kDeckHalfWidth) / boardWidth;
      const int board = std::min(int(boardPos), kBoards - 1);  // 0 at x = -21
      const float within = boardPos - float(board);
      // Each board its own shade, long grain along the lane, a soft dark seam between boards.
      const float shade = 0.92f + 0.1f * hash(board, 7, 3);
      const float grain = turbulence(float(board) * 3.1f + within * 2.0f, z * 0.08f, 1.5f);
      Rgb c = scaled(kMaple, shade * (0.9f + 0.2f * grain));
      const float fromSeam = std::min(within, 1.0f - within) * boardWidth;  // units
      c = scaled(c, 1.0f - 0.22f * coverage(fromSeam - 0.05f, texelX));

      for (const auto& a : arrows)
        if (z > a[1] - 1.0f && z < a[3] + 1.0f && std::abs(wx - a[0]) < 2.0f)
          c = mix(c, arrow, coverage(triangleDistance(wx, z, a), texel));
      if (std::abs(z - 52.0f) < 1.0f)
        for (float dx : dots) c = mix(c, mark, coverage(std::hypot(wx - dx, z - 52.0f) - 0.4f, texel));
      c = mix(c, mark, coverage(std::abs(z - 60.25f) - 0.25f, texelZ));
      img.set(x, y, c);
    }
  }
  return img;
}

Image shrunk(const Image& img, int factor) {
  Image out(img.width / factor, img.height / factor);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      Rgb sum = {0.0f, 0.0f, 0.0f};
      for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx) {
          const std::uint8_t* p = &img.rgb[std::size_t(3 * ((y * factor + dy) * img.width + x * factor + dx))];
          for (int k = 0; k < 3; ++k) sum[std::size_t(k)] += float(p[k]);
        }
      out.set(x, y, scaled(sum, 1.0f / float(factor * factor)));
    }
  return out;
}

Rgb averageColour(const Image& img) {
  double sum[3] = {0.0, 0.0, 0.0};
  for (std::size_t i = 0; i < img.rgb.size(); i += 3)
    for (int k = 0; k < 3; ++k) sum[k] += img.rgb[i + std::size_t(k)];
  const double n = double(img.rgb.size() / 3);
  return {float(sum[0] / n), float(sum[1] / n), float(sum[2] / n)};
}

Image maskingImage() {
  // One lane's panel of the masking unit (s across a lane's width, t up): deep blue with a
  // lighter sweep across it and a pale rim along the bottom, where the lights sit.
  Image img(256, 64);
  const Rgb deep = {16.0f, 26.0f, 62.0f};
  const Rgb sweep = {44.0f, 86.0f, 150.0f};
  const Rgb rim = {150.0f, 160.0f, 180.0f};
  for (int y = 0; y < img.height; ++y) {
    const float v = (float(y) + 0.5f) / float(img.height);
    for (int x = 0; x < img.width; ++x) {
      const float u = (float(x) + 0.5f) / float(img.width);
      const float wave = 0.45f + 0.18f * std::sin(2.0f * kPi * u);
      Rgb c = mix(deep, sweep, coverage(std::abs(v - wave) - 0.06f, 0.04f));
      c = mix(c, rim, coverage(v - 0.08f, 1.0f / float(img.height)));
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

Image curtainImage() {
  // The heavy curtain behind the pits: charcoal cloth hanging in folds (s across, 8 units a
  // repeat, two folds in it).
  Image img(64, 64);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const float fold = 0.5f + 0.5f * std::sin(4.0f * kPi * (float(x) + 0.5f) / float(img.width));
      const float cloth = turbulence(float(x) * 0.5f, float(y) * 0.1f, 7.0f);
      const float v = 30.0f + 22.0f * fold + 8.0f * cloth;
      img.set(x, y, {v * 0.95f, v * 0.95f, v * 1.08f});
    }
  return img;
}

}  // namespace lanivox::modelgen
