// Texture upload: BMP file to GL texture, and the per-material pass over a model.
#include "sim/model/textures.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/arguments.h"
#include "sim/model/format/data_folder.h"
#include "sim/model/format/model.h"
#include "sim/model/format/texture_path.h"

namespace lanivox {

bool glContextIsCurrent() { return SDL_GL_GetCurrentContext() != nullptr; }

std::optional<BmpImage> openBmp(const char* path) {
  if (!path) return std::nullopt;
  return loadBmp(path);
}

std::uint32_t textureFromBmp(const char* name) {
  if (!name || !glContextIsCurrent()) return 0;
  // The material is drawn untextured; standard error says which file and why.
  const TexturePath where = texturePathFor(dataFolder(), name);
  if (!where) {
    std::fprintf(stderr, "texture \"%s\" refused: %s; drawn untextured\n", cli::printable(name).c_str(),
                 where.refusal.c_str());
    return 0;
  }
  std::string whyNot;
  std::optional<BmpImage> image = loadBmp(where.path.c_str(), nullptr, &whyNot);
  if (!image) {
    std::error_code ignored;
    const std::string full = std::filesystem::absolute(where.path, ignored).lexically_normal().string();
    std::fprintf(stderr, "texture \"%s\": cannot load %s: %s; drawn untextured\n", cli::printable(name).c_str(),
                 cli::printable(full).c_str(), whyNot.c_str());
    return 0;
  }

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
