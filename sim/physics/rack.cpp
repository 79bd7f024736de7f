/*
 * Puts the pins and the ball back at their starting places and turns each pin's attitude into the
 * sphere offsets that the contacts read. Racking counts the fallen pins first, then clears their
 * state, and places the spheres last, because they follow from the cleared attitude and lift.
 */
#include "sim/physics/rack.h"

#include "sim/physics/random.h"
#include "sim/physics/sphere_boxes.h"
#include "sim/physics/step_memo.h"

namespace lanivox {
namespace {

void resetBall(BallState& ball) {
  ball.x = 10.0f;
  ball.z = 20.0f;
  ball.y = 4.0f;
  ball.phase = 0;
  ball.fallSpeed = 0.0f;
  ball.active = 1;
  setIdentity(ball.orientation);
  ball.hitBackWall = 0;
  ball.gutter = 0;
  ball.vx = 0.0f;
  ball.vz = 0.0f;
  ball.gutterRoll = 0.0f;
}

}  // namespace

// A pin already out of play counts as down too, so a rack with no pin left standing is seen as
// full.
bool isPinDown(const PinState& pin) {
  return pin.inPlay == 0 || pin.tiltX != 0.0f || pin.tiltZ != 0.0f;
}

void buildGutterRollPath(World& world) {
  for (int i = 0; i < kGutterRollSteps; ++i) {
    Quaternion p;
    setIdentity(p);
    p.y = 4.0;
    rotateByEuler(p, 0.0f, 0.0f, static_cast<float>(2 * i));
    // Both shifts come from i, not from the entry before: entry 10 is turned by 20, then moved by
    // -0.075 in x and -0.1 in y.
    p.x -= 0.0075f * static_cast<float>(i);
    p.y -= 0.01f * static_cast<float>(i);
    copyComponents(p, world.gutterRollPath[i]);
  }
}

void rackPins(World& world, float pinY, std::int16_t fullRack) {
  int down = 0;
  for (const PinState& pin : world.pins) down += isPinDown(pin) ? 1 : 0;
  const bool full = down == kPinCount || fullRack == 1;

  for (int i = 0; i < kPinCount; ++i) {
    world.pins[i].x = kRackSpots[i].x;
    world.pins[i].z = kRackSpots[i].z;
  }
  for (PinState& pin : world.pins) {
    // A draw of 16384 gives 180. A partial rack draws nothing, so its pins keep their spin.
    if (full) pin.spin = static_cast<std::int16_t>(drawRandom(world.random) * 360 / 32768);
    pin.vx = 0.0f;
    pin.vz = 0.0f;
    pin.y = pinY;
    pin.state = 0;
    pin.edgeStage = 0;
    pin.dropSpeed = 0.0f;
    if (full) {
      pin.inPlay = 1;
    } else if (pin.tiltX != 0.0f || pin.tiltZ != 0.0f) {
      pin.inPlay = 0;  // knocked over: swept away
    }
    pin.drop = 0.0f;
    pin.tiltX = 0.0f;
    pin.tiltZ = 0.0f;
    pin.tiltSpeedX = 0.0f;
    pin.tiltSpeedZ = 0.0f;
    pin.pinContact = 0;
    pin.lift = 0.0f;
    setIdentity(pin.orientation);
    for (Quaternion& sphere : pin.spheres) setIdentity(sphere);
  }
  // Needs the attitudes and lifts reset above; it replaces the identity offsets.
  placeCollisionSpheres(world);
  resetBall(world.ball);
}

void placeCollisionSpheres(World& world) {
  for (int i = 0; i < kPinCount; ++i) {
    PinState& pin = world.pins[i];
    // A pin whose attitude and lift are as before gets the same spheres: most pins are at rest.
    StepMemo::Placement& memo = world.memo.pins[i].placement;
    if (memo.valid && sameBits(memo.lift, pin.lift) && sameBits(memo.orientation, pin.orientation)) {
      // The version and the shared counter stay as they are here, which lets collidePinPairs see
      // that nothing has turned.
      pin.spheres = memo.spheres;
      continue;
    }
    const Quaternion back = inverse(pin.orientation);
    for (int k = 0; k < kSpheresPerPin; ++k) {
      Quaternion p{1.0, 0.0, kSphereHeights[k], 0.0};
      p = multiply(pin.orientation, p);
      // Turns the offset by the attitude: an upright pin keeps (0, height, 0). The lift is added
      // afterwards, so it raises the spheres straight up however the pin leans.
      p = multiply(p, back);
      p.y += pin.lift;
      copyComponents(p, pin.spheres[k]);
    }
    memo.valid = true;
    memo.orientation = pin.orientation;
    memo.lift = pin.lift;
    memo.spheres = pin.spheres;
    memo.box = pinSphereBox(pin);
    memo.version = ++world.memo.counter;
  }
}

}  // namespace lanivox
