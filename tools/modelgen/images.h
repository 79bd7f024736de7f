// Procedural textures for the generated models (24-bit, power-of-two sides).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace lanivox::modelgen {

using Rgb = std::array<float, 3>;  // 0..255 per channel

// Rows bottom-up (row 0 is t = 0), the layout of the BMP writer.
struct Image {
  Image(int w, int h) : width(w), height(h), rgb(std::size_t(3 * w * h), 0) {}
  void set(int x, int y, const Rgb& c);

  int width;
  int height;
  std::vector<std::uint8_t> rgb;
};

// The base colours of the deck's boards and of the gutters.
inline constexpr Rgb kMaple = {226.0f, 192.0f, 142.0f};
inline constexpr Rgb kGutterGrey = {120.0f, 122.0f, 128.0f};

// The texture maps of the models; the lane's covers x -21..21 (s) and z -21..100 (t).
Image pinImage();
Image ballImage();
Image shineImage();
Image shadowImage(const Rgb& surface);
Image laneImage();
Image maskingImage();
// Each factor x factor block of texels averaged into one: a texture for surfaces only seen from
// afar, where the full one would be sampled sparsely (no mipmaps) and shimmer.
Image shrunk(const Image& img, int factor);
// The mean colour of an image: the shadow discs fade to the mean of the surface they lie on.
Rgb averageColour(const Image& img);
Image gutterImage();
Image cappingImage();
Image pitImage();
Image curtainImage();

// Lane texture placement, shared with the lane geometry.
inline constexpr float kDeckHalfWidth = 21.0f;
inline constexpr float kDeckNear = 100.0f;  // toward the camera
inline constexpr float kDeckFar = -21.0f;   // end of the deck, edge of the pit
inline constexpr int kBoards = 39;
inline constexpr int kLaneTextureWidth = 1024;
inline constexpr int kLaneTextureHeight = 4096;

// Height range of the pin's texture (the pin's own height, base at 0).
inline constexpr float kPinHeight = 15.0f;

}  // namespace lanivox::modelgen
