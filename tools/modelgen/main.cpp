// modelgen OUTDIR: writes the nine MS3D models and their BMP textures into OUTDIR.
#include <cstdio>
#include <filesystem>

#include "sim/model/format/bmp_writer.h"
#include "sim/model/format/ms3d_writer.h"
#include "tools/modelgen/models.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code error;
  std::filesystem::create_directories(out, error);

  int failures = 0;
  for (const auto& [name, model] : lanivox::modelgen::buildModels())
    if (!lanivox::writeMs3dFile((out / name).string(), model)) {
      std::fprintf(stderr, "modelgen: cannot write %s\n", (out / name).c_str());
      ++failures;
    }
  for (const auto& [name, image] : lanivox::modelgen::buildImages())
    if (!lanivox::writeBmp24((out / name).string(), image.width, image.height, image.rgb)) {
      std::fprintf(stderr, "modelgen: cannot write %s\n", (out / name).c_str());
      ++failures;
    }
  return failures == 0 ? 0 : 1;
}
