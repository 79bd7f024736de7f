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

// A box around collision spheres, relative to the body's base point (x, 0, z).
struct SphereBox {
  double lo[3];  // x, y, z
  double hi[3];
};

// What the step remembers from one step to the next, to skip work whose inputs have not
// changed. Each entry keeps the bits of its inputs beside its results and is used only when the
// inputs match bit for bit; as the same inputs give the same outputs, it never changes a result.
// Anything may change the world between steps (a rack, the controls, a test): that only makes an
// entry miss. The memo is not part of the world's state: worlds compare equal whatever it holds.
struct StepMemo {
  // An attitude turned by two angles (degrees) or by one (then b is 0).
  struct Turn {
    bool valid = false;
    Quaternion in;
    float a = 0.0f;
    float b = 0.0f;
    Quaternion out;
  };
  // A pin's collision spheres, as placed from its attitude and lift, and their box. `version`
  // is new whenever they are placed afresh.
  struct Placement {
    bool valid = false;
    Quaternion orientation;
    float lift = 0.0f;
    std::array<Quaternion, kSpheresPerPin> spheres;
    SphereBox box{};
    std::uint64_t version = 0;
  };
  // What a contact test reads of a pin, and a stamp that is new whenever that changes.
  struct ContactKey {
    float x = 0.0f;
    float z = 0.0f;
    std::uint64_t version = 0;
    std::uint64_t stamp = 0;
  };
  struct Pin {
    Turn tilt;  // the tilt pass
    Turn edge;  // the turn back toward upright at the pit edge
    Placement placement;
    ContactKey key;
  };
  std::array<Pin, kPinCount> pins;
  Turn ball;  // the ball's rolling attitude
  // Per ordered pair of pins (a * kPinCount + b): the two stamps with which the pair was last
  // found apart; 0 when it was not.
  std::array<std::uint64_t, kPinCount * kPinCount> apartA{};
  std::array<std::uint64_t, kPinCount * kPinCount> apartB{};
  std::uint64_t counter = 0;  // the last version or stamp handed out
  // The last pair dispatch, when it found every pair apart: the counter then and the pins in
  // play (bit i for pin i).
  bool quietValid = false;
  std::uint64_t quietCounter = 0;
  std::uint32_t quietInPlay = 0;

  friend bool operator==(const StepMemo&, const StepMemo&) { return true; }
};

struct World {
  BallState ball;
  std::array<PinState, kPinCount> pins;
  // Offsets of a ball rolling into a gutter; only x and y are used.
  std::array<Quaternion, kGutterRollSteps> gutterRollPath;
  RandomGenerator random;
  StepMemo memo;

  friend bool operator==(const World&, const World&) = default;
};

}  // namespace lanivox
