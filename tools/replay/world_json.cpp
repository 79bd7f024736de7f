#include "tools/replay/world_json.h"

namespace lanivox::replay {
namespace {

using nlohmann::ordered_json;

ordered_json quaternionJson(const Quaternion& q) { return ordered_json::array({q.w, q.x, q.y, q.z}); }

}  // namespace

ordered_json ballJson(const BallState& ball) {
  return {
      {"x", ball.x},
      {"z", ball.z},
      {"y", ball.y},
      {"phase", ball.phase},
      {"active", ball.active},
      {"fallSpeed", ball.fallSpeed},
      {"orientation", quaternionJson(ball.orientation)},
      {"vx", ball.vx},
      {"vz", ball.vz},
      {"gutter", ball.gutter},
      {"hitBackWall", ball.hitBackWall},
      {"gutterRoll", ball.gutterRoll},
  };
}

ordered_json pinJson(const PinState& pin) {
  ordered_json spheres = ordered_json::array();
  for (const Quaternion& sphere : pin.spheres) spheres.push_back(quaternionJson(sphere));
  return {
      {"x", pin.x},
      {"z", pin.z},
      {"y", pin.y},
      {"vx", pin.vx},
      {"vz", pin.vz},
      {"state", pin.state},
      {"edgeStage", pin.edgeStage},
      {"dropSpeed", pin.dropSpeed},
      {"spin", pin.spin},
      {"inPlay", pin.inPlay},
      {"drop", pin.drop},
      {"tiltX", pin.tiltX},
      {"tiltZ", pin.tiltZ},
      {"tiltSpeedX", pin.tiltSpeedX},
      {"tiltSpeedZ", pin.tiltSpeedZ},
      {"pinContact", pin.pinContact},
      {"lift", pin.lift},
      {"orientation", quaternionJson(pin.orientation)},
      {"spheres", spheres},
  };
}

ordered_json dumpJson(const ControlState& state, const World& world) {
  constexpr auto kRelaxed = std::memory_order_relaxed;
  ordered_json pins = ordered_json::array();
  int down = 0;
  for (const PinState& pin : world.pins) {
    pins.push_back(pinJson(pin));
    if (pin.inPlay == 0 || pin.tiltX != 0 || pin.tiltZ != 0) ++down;
  }
  return {
      {"tick", state.tickCount},
      {"stepDivisor", state.stepDivisor.load(kRelaxed)},
      {"cameraPitch", state.cameraPitch.load(kRelaxed)},
      {"showCollisionSpheres", state.showCollisionSpheres.load(kRelaxed)},
      {"quitRequested", state.quitRequested.load(kRelaxed)},
      {"ball", ballJson(world.ball)},
      {"pins", pins},
      {"pinsDown", down},
  };
}

}  // namespace lanivox::replay
