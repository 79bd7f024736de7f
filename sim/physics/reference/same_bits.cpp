/*
 * Compares two worlds field by field in a fixed order: ball, pins, gutter roll path, generator
 * state. One Comparer collects the result: the first mismatch writes its name, and every later
 * call returns at once. The step memo is left out, since it may differ between worlds that are
 * otherwise equal.
 */
#include "sim/physics/reference/same_bits.h"

#include <bit>
#include <cstdint>

namespace lanivox::reference {
namespace {

// Serves one comparison only, because a recorded difference is not cleared.
class Comparer {
 public:
  // The casts go to an integer of the same width, so no bit is lost; the overloads keep double
  // components from being narrowed to float.
  bool same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
  bool same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }
  bool same(std::int16_t a, std::int16_t b) { return a == b; }
  bool same(std::uint32_t a, std::uint32_t b) { return a == b; }

  // The name is only built for the first difference: `body` is "ball", "pins[i]" or "", then the
  // field, then the sphere or path entry and the quaternion's component.
  template <typename T>
  void field(const char* body, int index, const char* name, T a, T b, int entry = -1,
             const char* component = nullptr) {
    // The text doubles as the flag: once it holds a name, nothing more is compared or built.
    if (!difference.empty() || same(a, b)) return;
    difference = body;
    // A negative index or entry means there is none. Pin 3, sphere entry 2, component y gives
    // "pins[3].spheres[2].y", with entries counted from 0.
    if (index >= 0) difference += "[" + std::to_string(index) + "]";
    if (!difference.empty()) difference += ".";
    difference += name;
    if (entry >= 0) difference += "[" + std::to_string(entry) + "]";
    if (component != nullptr) difference += std::string(".") + component;
  }
  // Chosen over the template for quaternions, so same needs no Quaternion overload; each component
  // goes through the double one.
  void field(const char* body, int index, const char* name, const Quaternion& a,
             const Quaternion& b, int entry = -1) {
    field(body, index, name, a.w, b.w, entry, "w");
    field(body, index, name, a.x, b.x, entry, "x");
    field(body, index, name, a.y, b.y, entry, "y");
    field(body, index, name, a.z, b.z, entry, "z");
  }

  std::string difference;
};

}  // namespace

// The fields are listed by hand: one added to BallState, PinState or World goes unchecked until it
// gets a line here. The order decides which name is reported when several differ.
std::string firstDifference(const World& a, const World& b) {
  Comparer c;
  const BallState& p = a.ball;
  const BallState& q = b.ball;
  c.field("ball", -1, "x", p.x, q.x);
  c.field("ball", -1, "z", p.z, q.z);
  c.field("ball", -1, "y", p.y, q.y);
  c.field("ball", -1, "phase", p.phase, q.phase);
  c.field("ball", -1, "active", p.active, q.active);
  c.field("ball", -1, "fallSpeed", p.fallSpeed, q.fallSpeed);
  c.field("ball", -1, "orientation", p.orientation, q.orientation);
  c.field("ball", -1, "vx", p.vx, q.vx);
  c.field("ball", -1, "vz", p.vz, q.vz);
  c.field("ball", -1, "gutter", p.gutter, q.gutter);
  c.field("ball", -1, "hitBackWall", p.hitBackWall, q.hitBackWall);
  c.field("ball", -1, "gutterRoll", p.gutterRoll, q.gutterRoll);
  for (int i = 0; i < kPinCount; ++i) {
    const PinState& s = a.pins[i];
    const PinState& t = b.pins[i];
    c.field("pins", i, "x", s.x, t.x);
    c.field("pins", i, "z", s.z, t.z);
    c.field("pins", i, "y", s.y, t.y);
    c.field("pins", i, "vx", s.vx, t.vx);
    c.field("pins", i, "vz", s.vz, t.vz);
    c.field("pins", i, "state", s.state, t.state);
    c.field("pins", i, "edgeStage", s.edgeStage, t.edgeStage);
    c.field("pins", i, "dropSpeed", s.dropSpeed, t.dropSpeed);
    c.field("pins", i, "spin", s.spin, t.spin);
    c.field("pins", i, "inPlay", s.inPlay, t.inPlay);
    c.field("pins", i, "drop", s.drop, t.drop);
    c.field("pins", i, "tiltX", s.tiltX, t.tiltX);
    c.field("pins", i, "tiltZ", s.tiltZ, t.tiltZ);
    c.field("pins", i, "tiltSpeedX", s.tiltSpeedX, t.tiltSpeedX);
    c.field("pins", i, "tiltSpeedZ", s.tiltSpeedZ, t.tiltSpeedZ);
    c.field("pins", i, "pinContact", s.pinContact, t.pinContact);
    c.field("pins", i, "lift", s.lift, t.lift);
    c.field("pins", i, "orientation", s.orientation, t.orientation);
    for (int k = 0; k < kSpheresPerPin; ++k) {
      c.field("pins", i, "spheres", s.spheres[k], t.spheres[k], k);
    }
  }
  // All four components are compared, though only x and y are used for the path.
  for (int i = 0; i < kGutterRollSteps; ++i) {
    c.field("", -1, "gutterRollPath", a.gutterRollPath[i], b.gutterRollPath[i], i);
  }
  c.field("random", -1, "state", a.random.state, b.random.state);
  return c.difference;
}

}  // namespace lanivox::reference
