// The contact dispatch skips bodies whose sphere boxes are apart, and the tilt pass skips
// upright pins that do not turn. Neither may change one bit: this runs whole throws through the
// plain loops, with every test made, next to the real step, and compares the worlds through the
// bit-exact dump as they go.
#include <gtest/gtest.h>

#include "sim/app/input_recording.h"
#include "sim/app/timer_tick.h"
#include "sim/physics/ball_motion.h"
#include "sim/physics/contact_responses.h"
#include "sim/physics/physics_step.h"
#include "sim/physics/rack.h"
#include "sim/physics/sphere_contact.h"
#include "tools/replay/world_json.h"

namespace lanivox {
namespace {

void plainTilt(World& world) {
  for (PinState& pin : world.pins) {
    const double f = pin.pinContact != 0 ? 1.00125 : 1.0025;
    float dX = pin.tiltSpeedX;
    float dZ = pin.tiltSpeedZ;
    pin.tiltSpeedX *= f;
    pin.tiltSpeedZ *= f;
    pin.tiltX += pin.tiltSpeedX;
    pin.tiltZ += pin.tiltSpeedZ;
    if (pin.tiltX > 90) { dX = 90 - pin.tiltX; pin.tiltX = 90; pin.tiltSpeedX = pin.tiltSpeedZ = 0; }
    if (pin.tiltX < -90) { dX = -90 - pin.tiltX; pin.tiltX = -90; pin.tiltSpeedX = pin.tiltSpeedZ = 0; }
    if (pin.tiltZ > 90) { dZ = 90 - pin.tiltZ; pin.tiltZ = 90; pin.tiltSpeedX = pin.tiltSpeedZ = 0; }
    if (pin.tiltZ < -90) { dZ = -90 - pin.tiltZ; pin.tiltZ = -90; pin.tiltSpeedX = pin.tiltSpeedZ = 0; }
    rotateByEuler(pin.orientation, dX, 0.0f, dZ);
    clampToQuarterTurn(pin.orientation);
    const float steepest = std::max(std::fabs(pin.tiltX), std::fabs(pin.tiltZ));
    pin.lift = static_cast<float>(steepest * 0.011111111111111112 * 2.5);
  }
}

void plainStep(World& world) {
  moveBall(world.ball);
  movePins(world);
  plainTilt(world);
  for (PinState& pin : world.pins) pin.pinContact = 0;
  placeCollisionSpheres(world);
  const double s =
      (std::fabs(double{world.ball.vz}) + std::fabs(double{world.ball.vx})) * 0.36363636363636365;
  if (world.ball.active == 1) {
    for (std::int16_t j = 0; j < kPinCount; ++j) {
      if (world.pins[j].inPlay != 1) continue;
      float d[4];
      SphereCentre c[4];
      for (int k = 0; k < 4; ++k) {
        c[k] = sphereCentre(world.pins[j], k);
        const BallState& b = world.ball;
        d[k] = sphereOverlap(b.x, b.y, b.z, 4, c[k].x, c[k].y, c[k].z, kSphereRadii[k]);
      }
      const std::int16_t k = deepestSphere(d[0], d[1], d[2], d[3]);
      if (k > 0) ballPinResponse(world, c[k - 1].x, c[k - 1].y, c[k - 1].z, kSphereRadii[k - 1], j, s);
    }
  }
  for (std::int16_t j = 0; j < kPinCount; ++j) {
    if (world.pins[j].inPlay != 1) continue;
    for (std::int16_t k = 0; k < kPinCount; ++k) {
      if (k != j && world.pins[k].inPlay == 1) pinPinResponse(world, j, k);
    }
  }
}

TEST(EarlyOut, ThrowsGiveTheSameBitsAsThePlainLoops) {
  ControlState state;
  for (int aim : {-100, -60, -20, 0, 30}) {
    World world;
    startSimulation(state, world, static_cast<std::uint32_t>(aim + 1000));
    recordMouseMotion(state, aim);
    onTimerTick(state, world);
    recordButtonDown(state, MouseButton::kLeft);
    recordButtonUp(state, MouseButton::kLeft);
    onTimerTick(state, world);
    World plain = world;
    for (int step = 0; step < 6000; ++step) {
      stepPhysics(world);
      plainStep(plain);
      // A difference, once made, does not heal in this chaotic a system: every 20th step is
      // enough to catch it.
      if (step % 20 != 0) continue;
      const std::string fast = replay::dumpJson(state, world).dump();
      const std::string reference = replay::dumpJson(state, plain).dump();
      ASSERT_EQ(fast, reference) << "aim " << aim << " step " << step;
    }
  }
}

}  // namespace
}  // namespace lanivox
