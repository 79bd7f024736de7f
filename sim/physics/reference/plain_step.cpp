/*
 * Moves the world on by one step in a fixed order: the ball, the pins' travel and drop, their
 * tilt, the collision spheres, then ball contacts and pin contacts. Each stage changes the World
 * in place, so later stages, and later pairs within the contact loops, see what earlier ones
 * moved. Spheres must be placed after tilting and before contacts; the pit edge test runs sooner
 * and reads the previous placement. The mix of float and double is part of the result: regrouping
 * or widening an expression can change its bits.
 */
#include "sim/physics/reference/plain_step.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "sim/math/quaternion.h"

namespace lanivox::reference {
namespace {

// ---- The ball.

void moveBall(BallState& ball) {
  if (ball.vx < -0.4) ball.vx = -0.4f;
  if (ball.vx > 0.4) ball.vx = 0.4f;
  ball.vx *= 0.995;
  ball.vz *= 0.9999;
  // In a gutter x stands still and the roll gains half an entry a step, stopping at 89, the last
  // index of the 90-entry path.
  if (ball.gutter != 0 && ball.hitBackWall == 0) {
    ball.gutterRoll += 0.5;
    if (ball.gutterRoll > 89) ball.gutterRoll = 89;
  } else {
    ball.x -= ball.vx * 0.25;
  }
  if (ball.hitBackWall == 0) ball.z -= ball.vz * 0.25;
  rotateByEuler(ball.orientation, -3 * ball.vz, 0.0f, 3 * ball.vx);
  if (ball.phase == 0) {
    if (ball.x > 21) {
      ball.x = 21;
      ball.gutter = 1;
    }
    if (ball.x < -21) {
      ball.x = -21;
      ball.gutter = 2;
    }
  }
  // Also true of a ball on the pit floor: it returns to phase 1 here, and the fall below brings it
  // back to -10 and phase 2 within the same step.
  if (ball.z < -21) ball.phase = 1;
  // The radius is 4, so the centre stops at -32. A vz of 2 becomes -0.5, which then rolls the ball
  // back by about 0.125 a step.
  if (ball.z - 4 < -36) {
    ball.z = -32;
    ball.hitBackWall = 1;
    ball.vz *= -0.25;
  }
  if (ball.phase == 1) {
    ball.y -= ball.fallSpeed;
    ball.fallSpeed += 0.0003;
    if (ball.fallSpeed > 0.05) ball.fallSpeed = 0.05f;
    if (ball.y < -10) {
      ball.y = -10;
      ball.phase = 2;
    }
  }
  if (ball.phase == 2) {
    if (ball.x >= 25) {
      ball.vx *= 0.99;
      ball.vz *= 0.99;
      ball.x = 25;
    } else {
      ball.vx -= 0.001;
      if (ball.vx > 0.1) ball.vx = 0.1f;
    }
  }
}

// ---- The pins' own motion.

void movePins(World& world) {
  for (PinState& pin : world.pins) {
    if (pin.vx != 0) {
      pin.x += pin.vx;
      pin.vx *= 0.995;
      if (pin.x < -30 || pin.x > 30) {
        // The bounce also steps back inside: from x 29.8 with vx 0.5 the pin reaches 30.3, then vx
        // becomes about -0.473 and x about 29.83.
        pin.vx *= -0.95;
        pin.x += pin.vx;
      }
    }
    if (pin.vz != 0) {
      pin.z += pin.vz;
      pin.vz *= 0.995;
      if (pin.z < -36) {
        pin.z = -36;
        pin.vz = 0;
        pin.state = 1;
      }
    }
    // Copied after the wall test: a pin stopped at z = -36 starts dropping in this step, one sent
    // over the edge below only in the next.
    const std::int16_t s = pin.state;
    if (s == 0) {
      const bool p1 = pin.z + pin.spheres[0].z < -22.5;
      const bool p2 = pin.z + pin.spheres[1].z < -22.5;
      const bool p3 = pin.z + pin.spheres[2].z < -22.5;
      if (p1 && p2 && p3) {
        pin.state = 1;
      } else if (p1 && p2) {
        pin.edgeStage = 2;
        pin.vz -= 0.00075;
        pin.state = 1;
      } else if (p1) {
        pin.edgeStage = 1;
        pin.vz -= 0.00025;
      }
    }
    if (s == 1) {
      pin.drop -= pin.dropSpeed;
      pin.dropSpeed += 0.0005;
      if (pin.drop < -30) {
        pin.inPlay = 0;
        pin.state = 2;
      }
    }
    if (pin.edgeStage == 1) reduceAngle(pin.orientation, 0.05f);
    if (pin.edgeStage == 2) reduceAngle(pin.orientation, 0.25f);
  }
}

void tiltPins(World& world) {
  for (PinState& pin : world.pins) {
    // The speeds grow by a constant factor, so a lean accelerates; contact with another pin in the
    // previous step halves the growth.
    const double f = pin.pinContact != 0 ? 1.00125 : 1.0025;
    float dX = pin.tiltSpeedX;
    float dZ = pin.tiltSpeedZ;
    pin.tiltSpeedX *= f;
    pin.tiltSpeedZ *= f;
    pin.tiltX += pin.tiltSpeedX;
    pin.tiltZ += pin.tiltSpeedZ;
    // Reaching a quarter turn on one axis stops both. The angle must be exactly 90, since the
    // contact responses compare with == to leave a flat pin's tilt speeds alone.
    if (pin.tiltX > 90) { dX = 90 - pin.tiltX; pin.tiltX = 90; pin.tiltSpeedX = pin.tiltSpeedZ = 0; }
    if (pin.tiltX < -90) { dX = -90 - pin.tiltX; pin.tiltX = -90; pin.tiltSpeedX = pin.tiltSpeedZ = 0; }
    if (pin.tiltZ > 90) { dZ = 90 - pin.tiltZ; pin.tiltZ = 90; pin.tiltSpeedX = pin.tiltSpeedZ = 0; }
    if (pin.tiltZ < -90) { dZ = -90 - pin.tiltZ; pin.tiltZ = -90; pin.tiltSpeedX = pin.tiltSpeedZ = 0; }
    rotateByEuler(pin.orientation, dX, 0.0f, dZ);
    clampToQuarterTurn(pin.orientation);
    const float steepest = std::max(std::fabs(pin.tiltX), std::fabs(pin.tiltZ));
    // One ninetieth of 2.5 per degree: 45 gives 1.25. At 90 the lowest sphere, of radius 2.5,
    // again rests on the lane.
    pin.lift = static_cast<float>(steepest * 0.011111111111111112 * 2.5);
  }
}

void placeCollisionSpheres(World& world) {
  for (PinState& pin : world.pins) {
    const Quaternion back = inverse(pin.orientation);
    for (int k = 0; k < kSpheresPerPin; ++k) {
      // A point on the pin's axis, turned as q p q^-1; the real part 1 passes through without
      // affecting x, y and z.
      Quaternion p{1.0, 0.0, kSphereHeights[k], 0.0};
      p = multiply(pin.orientation, p);
      p = multiply(p, back);
      p.y += pin.lift;
      copyComponents(p, pin.spheres[k]);
    }
  }
}

// ---- Contacts.

float sphereOverlap(float ax, float ay, float az, float aRadius, float bx, float by, float bz,
                    float bRadius) {
  const float dx = ax - bx;
  const float dy = ay - by;
  const float dz = az - bz;
  const float sum = aRadius + bRadius;
  const float reach = sum + 0.001f;
  if (dx > reach || dx < -reach || dy > reach || dy < -reach || dz > reach || dz < -reach) {
    return 0.0f;
  }
  // The squares are summed in float and only the root is taken in double. Radii 4 and 2.5 at
  // distance 6 give a depth of 0.5.
  const double dist = std::sqrt(double{dx * dx + dy * dy + dz * dz});
  if (dist < sum) return static_cast<float>(sum - dist);
  return 0.0f;
}

std::int16_t deepestSphere(float d1, float d2, float d3, float d4) {
  if (d1 > 0 && d1 >= d2 && d1 >= d3 && d1 >= d4) return 1;
  if (d2 > 0 && d2 >= d1 && d2 >= d3 && d2 >= d4) return 2;
  if (d3 > 0 && d3 >= d1 && d3 >= d2 && d3 >= d4) return 3;
  if (d4 > 0 && d4 >= d1 && d4 >= d2 && d4 >= d3) return 4;
  return 0;
}

struct Centre {
  float x;
  float y;
  float z;
};

Centre sphereCentre(const PinState& pin, int k) {
  const Quaternion& offset = pin.spheres[k];
  return {static_cast<float>(pin.x + offset.x), static_cast<float>(offset.y),
          static_cast<float>(pin.z + offset.z)};
}

// Pushes the pin away from the ball by the overlap's share of the radius sum, axis by axis, then
// sets its velocity. Direction is scaled by the larger difference: dx 3, dz -4 give 0.75 s and -s.
// Along z only the pin moves; the ball keeps its z and vz.
void ballPinResponse(World& world, float cx, float cy, float cz, float radius, std::int16_t pin,
                     double s) {
  PinState& p = world.pins[pin];
  BallState& b = world.ball;
  const float d = sphereOverlap(b.x, b.y, b.z, kBallRadius, cx, cy, cz, radius);
  if (d == 0) return;
  const float k = d / (radius + 4);
  const float dx = p.x - b.x;
  const float dz = p.z - b.z;
  const float m = std::fabs(dx) > std::fabs(dz) ? std::fabs(dx) : std::fabs(dz);
  const double ux = m != 0 ? dx / m * s : 0.0;
  const double uz = m != 0 ? dz / m * s : 0.0;
  if (p.x != b.x) {
    const double push = k * std::fabs(double{cx - b.x});
    if (p.x > b.x) {
      p.x += push;
      b.x -= push;
    } else if (p.x < b.x) {
      p.x -= push;
      b.x += push;
    }
    p.vx = ux;
    // The same sign drives them apart, because a positive vx moves the ball toward negative x.
    b.vx += 0.25 * ux;
  }
  if (p.z != b.z) {
    const double push = k * std::fabs(double{cz - b.z});
    if (p.z > b.z) {
      p.z += push;
    } else if (p.z < b.z) {
      p.z -= push;
    }
    p.vz = uz;
  }
  // Hits on the two upper spheres, the ones of radius 1.5, leave the tilt speeds alone.
  if (std::fabs(p.tiltX) != 90 && std::fabs(p.tiltZ) != 90 && radius != 1.5) {
    p.tiltSpeedX -= p.vz;
    p.tiltSpeedZ += p.vx;
  }
}

// Moves b first, then a by a push taken from the widened gap: k 0.1 and gap 4 give 0.22, then
// 0.2321. The velocities come from the final gap. Returning on equal positions also avoids
// dividing by m = 0, which needs both axes equal.
void separateAlongAxis(float& bPos, float& aPos, float& bVel, float& aVel, float k, float m,
                       double fA, double fB) {
  if (bPos == aPos) return;
  const bool bAbove = bPos > aPos;
  const double pushB = 0.55 * k * std::fabs(double{bPos - aPos});
  bPos = static_cast<float>(bAbove ? bPos + pushB : bPos - pushB);
  const double pushA = 0.55 * k * std::fabs(double{bPos - aPos});
  aPos = static_cast<float>(bAbove ? aPos - pushA : aPos + pushA);
  const float s = bPos - aPos;
  bVel = static_cast<float>(fB * s / m);
  aVel = static_cast<float>(-fA * s / m);
}

// Raises a tilt speed to the pin's speed but never lowers it, so repeated contacts do not add up.
void raiseTiltSpeeds(PinState& pin) {
  if (std::fabs(pin.tiltX) == 90 || std::fabs(pin.tiltZ) == 90) return;
  if (std::fabs(pin.tiltSpeedX) < std::fabs(pin.vz)) pin.tiltSpeedX = -pin.vz;
  if (std::fabs(pin.tiltSpeedZ) < std::fabs(pin.vx)) pin.tiltSpeedZ = pin.vx;
}

void pinPinResponse(World& world, std::int16_t a, std::int16_t b) {
  PinState& pa = world.pins[a];
  PinState& pb = world.pins[b];
  float best = 0;
  float rA = 0;
  float rB = 0;
  std::array<Centre, kSpheresPerPin> centresA;
  for (int j = 0; j < kSpheresPerPin; ++j) centresA[j] = sphereCentre(pa, j);
  for (int i = 0; i < kSpheresPerPin; ++i) {
    const Centre cb = sphereCentre(pb, i);
    for (int j = 0; j < kSpheresPerPin; ++j) {
      const Centre& ca = centresA[j];
      const float d = sphereOverlap(ca.x, ca.y, ca.z, kSphereRadii[j], cb.x, cb.y, cb.z,
                                    kSphereRadii[i]);
      // Strictly greater, so the first of equally deep pairs supplies the radii; the loop order is
      // part of the result.
      if (d > best) {
        best = d;
        rA = kSphereRadii[j];
        rB = kSphereRadii[i];
      }
    }
  }
  if (!(best > 0)) return;
  pa.pinContact = 1;
  pb.pinContact = 1;
  const float k = best / (rA + rB);
  const float dx = pb.x - pa.x;
  const float dz = pb.z - pa.z;
  const float m = std::fabs(dx) > std::fabs(dz) ? std::fabs(dx) : std::fabs(dz);
  const double sA = (std::fabs(double{pa.vx}) + std::fabs(double{pa.vz})) * 0.4444444444444444;
  const double sB = (std::fabs(double{pb.vx}) + std::fabs(double{pb.vz})) * 0.4444444444444444;
  // Each pin keeps a quarter of its own share and takes 0.8 of the other's: a at speed 0.9 against
  // b at rest gives fB 0.32, fA 0.1.
  const double fB = 0.25 * sB + 0.8 * sA;
  const double fA = 0.25 * sA + 0.8 * sB;
  separateAlongAxis(pb.x, pa.x, pb.vx, pa.vx, k, m, fA, fB);
  separateAlongAxis(pb.z, pa.z, pb.vz, pa.vz, k, m, fA, fB);
  raiseTiltSpeeds(pb);
  raiseTiltSpeeds(pa);
}

}  // namespace

void plainStep(World& world) {
  moveBall(world.ball);
  movePins(world);
  tiltPins(world);
  // Cleared between its reading in tiltPins and its setting by this step's contacts.
  for (PinState& pin : world.pins) pin.pinContact = 0;
  placeCollisionSpheres(world);
  // Taken once, so every pin hit in this step gets the same strength, although each hit may change
  // the ball's vx.
  const double s =
      (std::fabs(double{world.ball.vz}) + std::fabs(double{world.ball.vx})) * 0.36363636363636365;
  if (world.ball.active == 1) {
    for (std::int16_t j = 0; j < kPinCount; ++j) {
      if (world.pins[j].inPlay != 1) continue;
      float d[kSpheresPerPin];
      Centre c[kSpheresPerPin];
      for (int k = 0; k < kSpheresPerPin; ++k) {
        c[k] = sphereCentre(world.pins[j], k);
        const BallState& b = world.ball;
        d[k] = sphereOverlap(b.x, b.y, b.z, kBallRadius, c[k].x, c[k].y, c[k].z,
                             kSphereRadii[k]);
      }
      const std::int16_t k = deepestSphere(d[0], d[1], d[2], d[3]);
      if (k > 0) {
        ballPinResponse(world, c[k - 1].x, c[k - 1].y, c[k - 1].z, kSphereRadii[k - 1], j, s);
      }
    }
  }
  for (std::int16_t j = 0; j < kPinCount; ++j) {
    if (world.pins[j].inPlay != 1) continue;
    // Each pair is handled twice, as (j, k) and (k, j), the second time from wherever the first
    // left both pins.
    for (std::int16_t k = 0; k < kPinCount; ++k) {
      if (k != j && world.pins[k].inPlay == 1) pinPinResponse(world, j, k);
    }
  }
}

}  // namespace lanivox::reference
