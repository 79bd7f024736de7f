#include "sim/scene/scene_models.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace lanivox {
namespace {

// The nine models, in load order, each with the scene's handle it fills.
struct ModelFile {
  const char* path;
  Model* SceneModels::*handle;
};
constexpr std::array<ModelFile, 9> kModelFiles{{
    {"data/Pin.ms3d", &SceneModels::pinModel},
    {"data/PinShadow.ms3d", &SceneModels::pinShadowModel},
    {"data/CollisionSphere.ms3d", &SceneModels::collisionSphereModel},
    {"data/CollisionSphere_small.ms3d", &SceneModels::collisionSphereSmallModel},
    {"data/Ball.ms3d", &SceneModels::ballModel},
    {"data/BallShine.ms3d", &SceneModels::ballShineModel},
    {"data/BallShadow.ms3d", &SceneModels::ballShadowModel},
    {"data/GutterShadow.ms3d", &SceneModels::gutterShadowModel},
    {"data/Lane.ms3d", &SceneModels::laneModel},
}};

}  // namespace

bool loadSceneModels(LoadedSceneModels& models) {
  for (std::size_t i = 0; i < kModelFiles.size(); ++i) {
    models.owned[i] = std::make_unique<Ms3dModel>();
    models.handles.*kModelFiles[i].handle = models.owned[i].get();
    if (!models.owned[i]->load(kModelFiles[i].path)) {
      // The box says little; standard error says which file, where it was looked for, and why.
      std::error_code ignored;
      const std::string full = std::filesystem::absolute(kModelFiles[i].path, ignored).lexically_normal().string();
      std::fprintf(stderr, "cannot load model %s (%s): %s\n", kModelFiles[i].path, full.c_str(),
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
