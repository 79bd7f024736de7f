// Texture upload: BMP file to GL texture, and the per-material pass over a model.
#include "sim/model/textures.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>
#include <string>

#include "sim/model/format/model.h"

namespace lanivox {

bool glContextIsCurrent() { return SDL_GL_GetCurrentContext() != nullptr; }

std::optional<BmpImage> openBmp(const char* path) {
  if (!path) return std::nullopt;
  // A missing file is no error worth a message: the material is simply drawn untextured.
  std::FILE* probe = std::fopen(path, "r");
  if (!probe) return std::nullopt;
  std::fclose(probe);
  return loadBmp(path);
}

std::uint32_t textureFromBmp(const char* name) {
  if (!name || !glContextIsCurrent()) return 0;
  const std::string path = std::string("data/") + name;
  std::optional<BmpImage> image = openBmp(path.c_str());
  if (!image) return 0;

  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Our rows are packed with no padding; GL's default of 4 would skew every width that is
  // not a multiple of 4.
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, image->width, image->height, 0, GL_RGB, GL_UNSIGNED_BYTE, image->pixels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return texture;
}

void Model::uploadTextures() {
  // A name held before is overwritten, not deleted: textures live as long as the program.
  for (Material& m : materials) m.texture = m.textureFile.empty() ? 0 : textureFromBmp(m.textureFile.c_str());
}

}  // namespace lanivox
