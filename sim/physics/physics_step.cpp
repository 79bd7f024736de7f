#include "sim/physics/physics_step.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "sim/physics/ball_motion.h"
#include "sim/physics/contact_responses.h"
#include "sim/physics/rack.h"
#include "sim/physics/sphere_boxes.h"
#include "sim/physics/sphere_contact.h"
#include "sim/physics/step_memo.h"

namespace lanivox {
namespace {

constexpr double kPitEdge = -22.5;

bool isIdentity(const Quaternion& q) {
  return std::bit_cast<std::uint64_t>(q.w) == std::bit_cast<std::uint64_t>(1.0) &&
         std::bit_cast<std::uint64_t>(q.x) == 0 && std::bit_cast<std::uint64_t>(q.y) == 0 &&
         std::bit_cast<std::uint64_t>(q.z) == 0;
}

bool pastPitEdge(const PinState& pin, int k) { return pin.z + pin.spheres[k].z < kPitEdge; }

void slideAcross(PinState& pin) {
  if (pin.vx == 0) return;
  pin.x += pin.vx;
  pin.vx *= 0.995;
  // Off a side wall the pin steps back by its reversed velocity; it is not clamped to the wall.
  if (pin.x < -30 || pin.x > 30) {
    pin.vx *= -0.95;
    pin.x += pin.vx;
  }
}

void slideAlong(PinState& pin) {
  if (pin.vz == 0) return;
  pin.z += pin.vz;
  pin.vz *= 0.995;
  if (pin.z < -36) {
    pin.z = -36;
    pin.vz = 0;
    pin.state = 1;
  }
}

// Sphere centres are those placed at the end of the previous step; z is this step's.
void checkPitEdge(PinState& pin) {
  const bool p1 = pastPitEdge(pin, 0);
  const bool p2 = pastPitEdge(pin, 1);
  const bool p3 = pastPitEdge(pin, 2);
  if (p1 && p2 && p3) {
    pin.state = 1;
  } else if (p1 && p2) {
    pin.edgeStage = 2;
    pin.vz -= 0.00075;
    pin.state = 1;
  } else if (p1) {
    pin.edgeStage = 1;
    pin.vz -= 0.00025;  // drawn toward the pit a little more in every such step
  }
}

void dropIntoPit(PinState& pin) {
  pin.drop -= pin.dropSpeed;
  pin.dropSpeed += 0.0005;
  if (pin.drop < -30) {
    pin.inPlay = 0;
    pin.state = 2;
  }
}

// Tilt speeds carry a pin past a limit: the attitude turns back by the overshoot about that axis
// and both speeds stop.
void stopAtLimits(PinState& pin, float& dX, float& dZ) {
  if (pin.tiltX > 90) {
    dX = 90 - pin.tiltX;
    pin.tiltX = 90;
    pin.tiltSpeedX = pin.tiltSpeedZ = 0;
  }
  if (pin.tiltX < -90) {
    dX = -90 - pin.tiltX;
    pin.tiltX = -90;
    pin.tiltSpeedX = pin.tiltSpeedZ = 0;
  }
  if (pin.tiltZ > 90) {
    dZ = 90 - pin.tiltZ;
    pin.tiltZ = 90;
    pin.tiltSpeedX = pin.tiltSpeedZ = 0;
  }
  if (pin.tiltZ < -90) {
    dZ = -90 - pin.tiltZ;
    pin.tiltZ = -90;
    pin.tiltSpeedX = pin.tiltSpeedZ = 0;
  }
}

// The attitude turns that go through the memo.
void turnBackToUpright(Quaternion& q, float degrees, float) { reduceAngle(q, degrees); }

void tiltAttitude(Quaternion& q, float dX, float dZ) {
  rotateByEuler(q, dX, 0.0f, dZ);
  clampToQuarterTurn(q);
}

}  // namespace

void movePins(World& world) {
  for (int i = 0; i < kPinCount; ++i) {
    PinState& pin = world.pins[i];
    slideAcross(pin);
    slideAlong(pin);
    // A pin that reaches state 1 at the pit edge starts dropping in the next step; one stopped
    // by the back wall above drops at once.
    const std::int16_t s = pin.state;
    if (s == 0) checkPitEdge(pin);
    if (s == 1) dropIntoPit(pin);
    // Near the edge the pin's attitude is turned back toward upright; its tilt angles are not.
    // A pin in the pit keeps being turned; once upright it no longer changes.
    StepMemo::Turn& memo = world.memo.pins[i].edge;
    if (pin.edgeStage == 1) turnThroughMemo(pin.orientation, 0.05f, 0.0f, memo, turnBackToUpright);
    if (pin.edgeStage == 2) turnThroughMemo(pin.orientation, 0.25f, 0.0f, memo, turnBackToUpright);
  }
}

void tiltPins(World& world) {
  for (int i = 0; i < kPinCount; ++i) {
    PinState& pin = world.pins[i];
    const double f = pin.pinContact != 0 ? 1.00125 : 1.0025;
    // The attitude advances by the speeds before this step's growth, the angles by the grown
    // ones.
    float dX = pin.tiltSpeedX;
    float dZ = pin.tiltSpeedZ;
    pin.tiltSpeedX *= f;
    pin.tiltSpeedZ *= f;
    pin.tiltX += pin.tiltSpeedX;
    pin.tiltZ += pin.tiltSpeedZ;
    stopAtLimits(pin, dX, dZ);
    // Turning an upright pin by nothing gives it back exactly; most pins stand still, and a
    // pin lying still is turned by nothing from the same attitude in every step.
    if (!(dX == 0 && dZ == 0 && isIdentity(pin.orientation))) {
      turnThroughMemo(pin.orientation, dX, dZ, world.memo.pins[i].tilt, tiltAttitude);
    }
    const float steepest = std::max(std::fabs(pin.tiltX), std::fabs(pin.tiltZ));
    pin.lift = static_cast<float>(steepest * 0.011111111111111112 * 2.5);
  }
}

void collideBallWithPins(World& world, double ballSpeedTerm) {
  // The ball is read afresh for every pin: a response may have moved it (and then its box is
  // taken again).
  const BallState& ball = world.ball;
  SphereBox ballBox = ballSphereBox(ball);
  for (std::int16_t j = 0; j < kPinCount; ++j) {
    const PinState& pin = world.pins[j];
    if (pin.inPlay != 1) continue;
    const SphereBox& box = world.memo.pins[j].placement.box;
    if (!boxesMeet(ballBox, ball.x, ball.z, box, pin.x, pin.z)) continue;
    FourSpheres centre;
    sphereCentres(pin, centre);
    float depth[kSpheresPerPin];
    overlapsOfOne(ball.x, ball.y, ball.z, kBallRadius, centre, depth);
    const std::int16_t k = deepestSphere(depth[0], depth[1], depth[2], depth[3]);
    if (k > 0) {
      ballPinResponse(world, centre.x[k - 1], centre.y[k - 1], centre.z[k - 1],
                      kSphereRadii[k - 1], j, ballSpeedTerm);
      ballBox = ballSphereBox(ball);
    }
  }
}

void collidePinPairs(World& world) {
  StepMemo& memo = world.memo;
  std::uint32_t inPlay = 0;
  for (int i = 0; i < kPinCount; ++i) {
    refreshContactKey(world, i);
    if (world.pins[i].inPlay == 1) inPlay |= 1u << i;
  }
  // Nothing has moved or turned since a dispatch that found every pair apart (no stamp has been
  // handed out since), and no pin has come into play: every pair would be found apart again.
  if (memo.quietValid && memo.quietCounter == memo.counter && (inPlay & ~memo.quietInPlay) == 0) {
    return;
  }
  bool quiet = true;
  for (std::int16_t j = 0; j < kPinCount; ++j) {
    if (world.pins[j].inPlay != 1) continue;
    for (std::int16_t k = 0; k < kPinCount; ++k) {
      if (k == j || world.pins[k].inPlay != 1) continue;
      // A pair found apart stays apart while neither pin's base point or spheres change: most
      // pins lie or stand still beside each other for most of a throw.
      const int pair = j * kPinCount + k;
      const std::uint64_t stampA = memo.pins[j].key.stamp;
      const std::uint64_t stampB = memo.pins[k].key.stamp;
      if (memo.apartA[pair] == stampA && memo.apartB[pair] == stampB) continue;
      const PinState& a = world.pins[j];
      const PinState& b = world.pins[k];
      if (boxesMeet(memo.pins[j].placement.box, a.x, a.z, memo.pins[k].placement.box, b.x,
                    b.z) &&
          pinPinResponse(world, j, k)) {
        memo.apartA[pair] = 0;
        memo.apartB[pair] = 0;
        quiet = false;
        refreshContactKey(world, j);
        refreshContactKey(world, k);
        continue;
      }
      memo.apartA[pair] = stampA;
      memo.apartB[pair] = stampB;
    }
  }
  memo.quietValid = quiet;
  memo.quietCounter = memo.counter;
  memo.quietInPlay = inPlay;
}

void stepPhysics(World& world) {
  moveBall(world.ball, world.memo.ball);
  movePins(world);
  tiltPins(world);
  for (PinState& pin : world.pins) pin.pinContact = 0;
  placeCollisionSpheres(world);
  const double ballSpeedTerm =
      (std::fabs(double{world.ball.vz}) + std::fabs(double{world.ball.vx})) *
      0.36363636363636365;
  // The sphere offsets stay as placed for the whole dispatch; only the base points move.
  if (world.ball.active == 1) collideBallWithPins(world, ballSpeedTerm);
  collidePinPairs(world);
}

}  // namespace lanivox
