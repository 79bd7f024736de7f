// A GL context on a hidden SDL window, for drawing without showing anything: the picture
// tools and the GL tests draw into its back buffer and read the pixels back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace lanivox {

class GlOffscreen {
 public:
  // 8-bit colour channels, a 24-bit depth buffer, and the viewport set to the whole size.
  GlOffscreen(int width, int height);
  ~GlOffscreen();
  GlOffscreen(const GlOffscreen&) = delete;
  GlOffscreen& operator=(const GlOffscreen&) = delete;

  bool ok() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }
  // RGB rows of the back buffer, top row first.
  std::vector<std::uint8_t> readPixels() const;
  // The back buffer's colour at (x, y), y counted from the bottom as GL does.
  std::array<int, 3> pixel(int x, int y) const;

  const int width;
  const int height;

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string error_;
};

// Writes top-first RGB rows as a PNG file.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace lanivox
