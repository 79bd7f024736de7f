// A hidden SDL window with a compatibility GL context, for tests that draw and read back.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct SDL_Window;

namespace lanivox::test {

class GlTestContext {
 public:
  GlTestContext(int width, int height);
  ~GlTestContext();
  GlTestContext(const GlTestContext&) = delete;
  GlTestContext& operator=(const GlTestContext&) = delete;

  bool ok() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }
  // The back buffer's colour at (x, y), y counted from the bottom as GL does.
  std::array<int, 3> pixel(int x, int y) const;

  const int width;
  const int height;

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string error_;
};

}  // namespace lanivox::test
