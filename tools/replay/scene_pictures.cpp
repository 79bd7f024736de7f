#include "tools/replay/scene_pictures.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "locations/program_files.h"
#include "sim/hud/describe_hud.h"
#include "sim/hud/gl/hud_overlay.h"
#include "sim/model/format/data_folder.h"
#include "sim/scene/gl_state.h"
#include "sim/scene/scene.h"
#include "sim/scene/scene_models.h"
#include "sim/app/offscreen/gl_offscreen.h"

namespace lanivox::replay {

struct ScenePictures::Parts {
  std::string folder;
  int width = kWidth;
  int height = kHeight;
  LoadedSceneModels models;
  std::unique_ptr<GlOffscreen> gl;
  HudOverlay hud;  // goes before the context
};

ScenePictures::ScenePictures(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
ScenePictures::~ScenePictures() = default;

namespace {

// The folders that making `folder` would make: it and each missing parent, deepest first.
std::vector<std::filesystem::path> missingFolders(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::vector<fs::path> missing;
  std::error_code ignored;
  for (fs::path path = folder; !path.empty(); path = path.parent_path()) {
    if (fs::exists(fs::symlink_status(path, ignored))) break;
    missing.push_back(path);
    if (path == path.parent_path()) break;
  }
  return missing;
}

// Makes `folder` when it is missing and checks that a file can be made in it; the folders made
// here (it and any missing parents) are removed again when it cannot be used.
bool prepareFolder(const std::string& folder, std::string& error) {
  namespace fs = std::filesystem;
  const std::vector<fs::path> missing = missingFolders(folder);
  const auto removeMade = [&missing] {
    std::error_code ignored;
    for (const fs::path& path : missing) fs::remove(path, ignored);  // only what is still empty
  };
  std::error_code failed;
  fs::create_directories(folder, failed);
  if (failed) {
    error = "cannot make " + folder + ": " + failed.message();
    removeMade();
    return false;
  }
  if (!fs::is_directory(folder, failed)) {
    error = folder + " is not a folder";
    return false;
  }
  // The one sure test of a folder's writability (a read-only mount, a mode, root): make a file.
  std::string probe = (fs::path(folder) / ".lanesim-replay-XXXXXX").string();
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) {
    error = "cannot write into " + folder + ": " + std::strerror(errno);
    removeMade();
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

}  // namespace

std::unique_ptr<ScenePictures> ScenePictures::open(const std::string& folder, std::string& error, int width,
                                                   int height) {
  auto parts = std::make_unique<Parts>();
  parts->folder = folder;
  parts->width = width;
  parts->height = height;
  if (folder.empty()) {
    error = "no folder named";
    return nullptr;
  }
  // As lanesim does it: the models from beside the program or installed, then the context, then
  // their textures and the font. The folder comes last, so that a run that cannot draw leaves
  // none behind.
  setDataFolder(findProgramFiles(executableFolder()).dataFolder);
  if (!loadSceneModels(parts->models)) {
    error = "cannot load the models from " + dataFolder();
    return nullptr;
  }
  parts->gl = std::make_unique<GlOffscreen>(width, height);
  if (!parts->gl->ok()) {
    error = "no GL context: " + parts->gl->error();
    return nullptr;
  }
  fitViewport(width, height);
  setupSceneGlState();
  uploadSceneTextures(parts->models);
  std::string hudError;
  if (!parts->hud.open(dataFolder() + "/font.json", hudError)) {
    error = "cannot load the font: " + hudError;
    return nullptr;
  }
  if (!prepareFolder(folder, error)) return nullptr;
  return std::unique_ptr<ScenePictures>(new ScenePictures(std::move(parts)));
}

bool ScenePictures::write(const std::string& fileName, const ControlState& state, const World& world,
                          const game::GameView& game, const ReplayCaption& replay, std::string& error) {
  const SceneView view{state.cameraPitch.load(std::memory_order_relaxed),
                       state.showCollisionSpheres.load(std::memory_order_relaxed)};
  renderScene(parts_->models.handles, snapshotOf(world), world.gutterRollPath, view);
  parts_->hud.draw(describeHud(HudSources{&state, &game, &replay}));
  const std::string path = (std::filesystem::path(parts_->folder) / fileName).string();
  if (!writePng(path, parts_->width, parts_->height, parts_->gl->readPixels())) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace lanivox::replay
