// lanesim-snapshot: draws one model, seen from the front and above, into a PNG, for people who
// make models. (Pictures of the whole scene come from lanesim-replay --png.)
//
//   lanesim-snapshot [--size WxH] FILE OUT.png      default size 800x600
//
// Textures are looked up in the folder that holds the model, as lanesim looks them up in its
// data folder (and lanesim-inspect in the model's folder), from any current folder: so a model
// being made is drawn with the textures beside it.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"

#include "sim/model/format/data_folder.h"
#include "sim/model/ms3d_model.h"
#include "sim/scene/gl_state.h"
#include "sim/app/offscreen/gl_offscreen.h"

namespace {

int drawModel(const char* file) {
  lanivox::Ms3dModel model;
  if (!model.load(file)) {
    std::fprintf(stderr, "lanesim-snapshot: cannot load %s\n", file);
    return 1;
  }
  model.uploadTextures();
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
  for (const auto& v : model.vertices) {
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], v.position[k]);
      hi[k] = std::max(hi[k], v.position[k]);
    }
  }
  float size = 1.0f, centre[3] = {0.0f, 0.0f, 0.0f};
  if (!model.vertices.empty()) {
    size = 0.0f;
    for (int k = 0; k < 3; ++k) {
      size = std::max(size, hi[k] - lo[k]);
      centre[k] = 0.5f * (lo[k] + hi[k]);
    }
  }

  glClearColor(0.25f, 0.3f, 0.35f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  const double distance = 1.6 * double(size) + 1.0;
  gluLookAt(centre[0], centre[1] + 0.5 * distance, centre[2] + distance, centre[0], centre[1],
            centre[2], 0, 1, 0);
  model.render();
  return 0;
}

constexpr const char* kProgram = "lanesim-snapshot";
constexpr int kMaxSide = 8192;
constexpr const char* kUsage =
    "lanesim-snapshot [--size WxH] FILE OUT.png\n"
    "Draws the MS3D model FILE, seen from the front and above, into OUT.png. Its textures are\n"
    "looked up in the folder that holds FILE, as lanesim looks them up in its data folder.\n"
    "  --size WxH  the picture's size, sides 1 to 8192 (default 800x600)\n"
    "Exit status: 0 done, 1 the model, the GL context or the picture failed (or standard output,\n"
    "for --help and --version), 2 a bad command line.\n";

}  // namespace

int main(int argc, char** argv) {
  using lanivox::cli::unknownOption;
  using lanivox::cli::usageError;
  int width = 800;
  int height = 600;
  std::vector<std::string> args;
  bool onlyFiles = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!onlyFiles && arg == "--") {
      onlyFiles = true;
    } else if (!onlyFiles && arg == "--size") {
      if (i + 1 >= argc) return usageError(kProgram, "--size needs a value WxH");
      const auto size = lanivox::cli::parseSize(argv[++i], kMaxSide);
      if (!size) return usageError(kProgram, "--size: " + size.error);
      width = size.value.width;
      height = size.value.height;
    } else if (!onlyFiles && arg.starts_with("-") && arg != "-") {
      if (const auto status = lanivox::cli::standardOption(arg, kProgram, kUsage)) return *status;
      return unknownOption(kProgram, arg);
    } else {
      args.emplace_back(arg);
    }
  }
  if (args.size() != 2) return usageError(kProgram, lanivox::cli::seeHelp("needs FILE and OUT.png"));

  {
    std::error_code error;
    const std::filesystem::path model = std::filesystem::absolute(args[0], error);
    lanivox::setDataFolder((error ? std::filesystem::path(args[0]) : model).parent_path().string());
  }
  lanivox::GlOffscreen gl(width, height);
  if (!gl.ok()) {
    std::fprintf(stderr, "lanesim-snapshot: no GL context: %s\n", gl.error().c_str());
    return 1;
  }
  lanivox::fitViewport(width, height);
  lanivox::setupSceneGlState();
  const int status = drawModel(args[0].c_str());
  if (status != 0) return status;
  if (!lanivox::writePng(args[1], width, height, gl.readPixels())) {
    std::fprintf(stderr, "lanesim-snapshot: cannot write %s\n", args[1].c_str());
    return 1;
  }
  return 0;
}
