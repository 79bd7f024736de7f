#include "sim/app/offscreen/gl_offscreen.h"

#include <GL/gl.h>
#include <SDL.h>
#include <png.h>

#include <cstring>

namespace lanivox {

GlOffscreen::GlOffscreen(int w, int h) : width(w), height(h) {
  // SDL would turn SIGINT and SIGTERM into quit events, which a tool drawing offscreen never
  // reads: the signals keep their usual effect of ending the program.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // An X display's context where there is one, else SDL's offscreen one (EGL): the same
  // pictures. SDL would otherwise try Wayland on the way, which prints a warning where
  // XDG_RUNTIME_DIR is not set (a root shell). SDL_VIDEODRIVER still overrides it.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error_ = SDL_GetError();
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  window_ = SDL_CreateWindow("lanivox offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                             w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window_) {
    error_ = SDL_GetError();
    return;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = SDL_GetError();
    return;
  }
  glViewport(0, 0, w, h);
}

GlOffscreen::~GlOffscreen() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

std::vector<std::uint8_t> GlOffscreen::readPixels() const {
  std::vector<std::uint8_t> bottomUp(std::size_t(3 * width * height));
  glFinish();
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<std::uint8_t> topDown(bottomUp.size());
  const std::size_t row = std::size_t(3 * width);
  for (int y = 0; y < height; ++y) {
    std::memcpy(&topDown[row * std::size_t(y)], &bottomUp[row * std::size_t(height - 1 - y)], row);
  }
  return topDown;
}

std::array<int, 3> GlOffscreen::pixel(int x, int y) const {
  unsigned char rgb[3] = {0, 0, 0};
  glFinish();
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  return {rgb[0], rgb[1], rgb[2]};
}

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

}  // namespace lanivox
