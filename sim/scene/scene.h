// Drawing one frame of the lane: camera, pins, collision spheres, shadows, ball and lane.
#pragma once

#include <array>
#include <cstdint>

#include "sim/model/format/model.h"
#include "sim/physics/world.h"

namespace lanivox {

// The nine models the scene is drawn from; the program owns them for its whole run.
struct SceneModels {
  Model* pinModel = nullptr;
  Model* pinShadowModel = nullptr;
  Model* collisionSphereModel = nullptr;
  Model* collisionSphereSmallModel = nullptr;
  Model* ballModel = nullptr;
  Model* ballShineModel = nullptr;
  Model* ballShadowModel = nullptr;
  Model* gutterShadowModel = nullptr;
  Model* laneModel = nullptr;
};

// The moving part of the world as one tick left it; a frame draws from one such copy, so the
// ball, every pin and its spheres and shadow agree with each other.
struct WorldSnapshot {
  BallState ball;
  std::array<PinState, kPinCount> pins;
};

WorldSnapshot snapshotOf(const World& world);

struct SceneView {
  float cameraPitch = 45.0f;           // degrees, 0 (level) to 90 (from above)
  std::int16_t showCollisionSpheres = 0;  // 1 draws every pin's four sphere markers
};

// Draws the frame with the modelview matrix current, the projection and GL state already set.
// `gutterRollPath` is the world's (fixed once racked). Returns true: nothing here fails.
bool renderScene(const SceneModels& models, const WorldSnapshot& world,
                 const std::array<Quaternion, kGutterRollSteps>& gutterRollPath, const SceneView& view);

}  // namespace lanivox
