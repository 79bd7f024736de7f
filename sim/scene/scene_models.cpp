#include "sim/scene/scene_models.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "sim/model/format/data_folder.h"

namespace lanivox {
namespace {

// The nine models, in load order, each with the scene's handle it fills.
struct ModelFile {
  const char* name;  // in the data folder
  Model* SceneModels::*handle;
};
constexpr std::array<ModelFile, 9> kModelFiles{{
    {"Pin.ms3d", &SceneModels::pinModel},
    {"PinShadow.ms3d", &SceneModels::pinShadowModel},
    {"CollisionSphere.ms3d", &SceneModels::collisionSphereModel},
    {"CollisionSphere_small.ms3d", &SceneModels::collisionSphereSmallModel},
    {"Ball.ms3d", &SceneModels::ballModel},
    {"BallShine.ms3d", &SceneModels::ballShineModel},
    {"BallShadow.ms3d", &SceneModels::ballShadowModel},
    {"GutterShadow.ms3d", &SceneModels::gutterShadowModel},
    {"Lane.ms3d", &SceneModels::laneModel},
}};

}  // namespace

bool loadSceneModels(LoadedSceneModels& models) {
  for (std::size_t i = 0; i < kModelFiles.size(); ++i) {
    models.owned[i] = std::make_unique<Ms3dModel>();
    models.handles.*kModelFiles[i].handle = models.owned[i].get();
    const std::string path = dataFolder() + "/" + kModelFiles[i].name;
    if (!models.owned[i]->load(path.c_str())) {
      // The box says little; standard error says which file, where it was looked for, and why.
      std::error_code ignored;
      const std::string full = std::filesystem::absolute(path, ignored).lexically_normal().string();
      std::fprintf(stderr, "cannot load model data/%s (%s): %s\n", kModelFiles[i].name, full.c_str(),
                   describe(models.owned[i]->lastLoad()).c_str());
      return false;
    }
  }
  return true;
}

void uploadSceneTextures(LoadedSceneModels& models) {
  for (auto& model : models.owned) {
    if (model) model->uploadTextures();
  }
}

}  // namespace lanivox
