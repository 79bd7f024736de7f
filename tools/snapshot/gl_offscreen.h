// A hidden SDL window with a GL context: draw into its back buffer, read the pixels back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace lanivox::snapshot {

class GlOffscreen {
 public:
  GlOffscreen(int width, int height);
  ~GlOffscreen();
  GlOffscreen(const GlOffscreen&) = delete;
  GlOffscreen& operator=(const GlOffscreen&) = delete;

  bool ok() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }
  // RGB rows of the back buffer, top row first.
  std::vector<std::uint8_t> readPixels() const;

  int width;
  int height;

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string error_;
};

// Writes top-first RGB rows as a PNG file.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace lanivox::snapshot
