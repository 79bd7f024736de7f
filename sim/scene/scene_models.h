// The nine models of the scene, loaded from the data folder (sim/model/format/data_folder.h).
#pragma once

#include <array>
#include <memory>

#include "sim/model/ms3d_model.h"
#include "sim/scene/scene.h"

namespace lanivox {

struct LoadedSceneModels {
  std::array<std::unique_ptr<Ms3dModel>, 9> owned;  // in load order
  SceneModels handles;
};

// Loads Pin.ms3d … Lane.ms3d from the data folder in their order; the first that fails ends the
// loading (the ones after it are not tried) and makes it return false, after one line on
// standard error: the file, its full path and the reader's reason (check and offset).
bool loadSceneModels(LoadedSceneModels& models);

// Needs a current GL context.
void uploadSceneTextures(LoadedSceneModels& models);

}  // namespace lanivox
