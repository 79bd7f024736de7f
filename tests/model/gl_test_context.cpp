// GlTestContext: SDL window and context, glReadPixels from the back buffer.
#include "tests/model/gl_test_context.h"

#include <GL/gl.h>
#include <SDL.h>

namespace lanivox::test {

// Any failed step leaves context_ null with SDL's message in error_, so callers must check ok()
// before drawing.
GlTestContext::GlTestContext(int w, int h) : width(w), height(h) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error_ = SDL_GetError();
    return;
  }
  // SDL applies these attributes when the window and context are created, so they must be set
  // first.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  window_ = SDL_CreateWindow("model test", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window_) {
    error_ = SDL_GetError();
    return;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) error_ = SDL_GetError();
  if (context_) glViewport(0, 0, w, h);
}

GlTestContext::~GlTestContext() {
  // Teardown runs in reverse order of creation, and the null checks cover a constructor that
  // stopped early.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

std::array<int, 3> GlTestContext::pixel(int x, int y) const {
  unsigned char rgb[3] = {0, 0, 0};
  glFinish();
  // Drawing stays in the back buffer until a swap, so read before swapping.
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  return {rgb[0], rgb[1], rgb[2]};
}

}  // namespace lanivox::test
