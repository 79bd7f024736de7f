// The simulated world: one ball and ten pins on one lane, as plain records.
//
// Axes: x across the lane, y up (the lane surface is y = 0), z along the lane. The ball starts at
// z = 20 and rolls toward negative z; the pins stand between z = 10 and z = -14; the pit lies
// beyond z = -21. One unit is about an inch. Every velocity and rate is per physics step.
// Sign conventions differ: a pin moves by +vx, +vz per step, the ball by -0.25 vx, -0.25 vz.
#pragma once

#include <array>
#include <cstdint>

#include "sim/math/quaternion.h"

namespace lanivox {

inline constexpr int kPinCount = 10;
inline constexpr int kSpheresPerPin = 4;
inline constexpr int kGutterRollSteps = 90;

inline constexpr float kBallRadius = 4.0f;
// Collision spheres of a pin, from the base up: height above the base along the pin's axis, and
// radius.
inline constexpr std::array<float, kSpheresPerPin> kSphereHeights{2.5f, 6.25f, 10.5f, 13.7f};
inline constexpr std::array<float, kSpheresPerPin> kSphereRadii{2.5f, 2.5f, 1.5f, 1.5f};

struct BallState {
  float x = 0.0f;
  float z = 0.0f;
  float y = 0.0f;
  std::int16_t phase = 0;   // 0 on the lane, 1 falling past its end, 2 on the pit floor
  std::int16_t active = 0;  // 1 while the ball takes part in contacts and drawing
  float fallSpeed = 0.0f;
  Quaternion orientation;   // rolling attitude, drawing only
  float vx = 0.0f;          // positive moves the ball toward negative x
  float vz = 0.0f;          // positive moves the ball toward the pins
  std::int16_t gutter = 0;  // 0 none, 1 the gutter at x = 21, 2 the one at x = -21
  std::int16_t hitBackWall = 0;
  float gutterRoll = 0.0f;  // 0 to 89; picks the entry of the gutter roll path

  friend bool operator==(const BallState&, const BallState&) = default;
};

struct PinState {
  float x = 0.0f;  // base point, on the lane surface
  float z = 0.0f;
  float y = 0.0f;  // height of the model's origin above the base point
  float vx = 0.0f;
  float vz = 0.0f;
  std::int16_t state = 0;      // 0 on the deck, 1 dropping into the pit, 2 in the pit
  std::int16_t edgeStage = 0;  // how many of the two lowest spheres have passed the pit edge
  float dropSpeed = 0.0f;
  std::int16_t spin = 0;       // whole degrees about the pin's own axis, drawing only
  std::int16_t inPlay = 0;     // 1 while drawn and tested for contacts
  float drop = 0.0f;           // vertical offset while dropping, 0 downward
  float tiltX = 0.0f;          // degrees, -90 to 90
  float tiltZ = 0.0f;
  float tiltSpeedX = 0.0f;
  float tiltSpeedZ = 0.0f;
  std::int16_t pinContact = 0;  // touched another pin since the last tilt pass
  float lift = 0.0f;            // 0 to 2.5: raises a tilted pin's spheres
  Quaternion orientation;
  // Centres of collision spheres 1 to 4 relative to the base point, in x, y, z.
  std::array<Quaternion, kSpheresPerPin> spheres;

  friend bool operator==(const PinState&, const PinState&) = default;
};

// The rack's linear congruential generator.
struct RandomGenerator {
  std::uint32_t state = 1;

  friend bool operator==(const RandomGenerator&, const RandomGenerator&) = default;
};

struct World {
  BallState ball;
  std::array<PinState, kPinCount> pins;
  // Offsets of a ball rolling into a gutter; only x and y are used.
  std::array<Quaternion, kGutterRollSteps> gutterRollPath;
  RandomGenerator random;

  friend bool operator==(const World&, const World&) = default;
};

}  // namespace lanivox
