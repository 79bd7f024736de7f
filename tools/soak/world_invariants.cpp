#include "tools/soak/world_invariants.h"

#include <cmath>
#include <sstream>

namespace lanivox::soak {
namespace {

constexpr double kUnitTolerance = 1e-6;
constexpr double kMaxDistanceFromRack = 100.0;
// The middle of the rack: between the head pin (z = 10) and the back row (z = -14).
constexpr double kRackCentreZ = -2.0;

// Field names are put together only when a rule breaks: building one per check and tick would
// cost more than the tick itself.
struct Field {
  int pin;  // -1: the ball
  const char* name;
  int sphere = -1;
};

class Checker {
 public:
  void finite(Field field, double v) {
    if (!std::isfinite(v)) fail(field, "not finite", v);
  }
  void within(Field field, double v, double lo, double hi) {
    finite(field, v);
    if (v < lo || v > hi) fail(field, "outside its range", v);
  }
  void unit(Field field, const Quaternion& q) {
    quaternion(field, q);
    const double length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (!(std::fabs(length - 1.0) <= kUnitTolerance)) fail(field, "length not 1", length);
  }
  void quaternion(Field field, const Quaternion& q) {
    finite(field, q.w);
    finite(field, q.x);
    finite(field, q.y);
    finite(field, q.z);
  }
  void nearRack(Field field, double x, double y, double z) {
    const double dz = z - kRackCentreZ;
    const double distance = std::sqrt(x * x + y * y + dz * dz);
    if (!(distance <= kMaxDistanceFromRack)) fail(field, "too far from the rack", distance);
  }
  void forward(Field field, int before, int now) {
    if (now < before) {
      std::ostringstream detail;
      detail << "went back from " << before;
      fail(field, detail.str(), now);
    }
  }
  std::optional<std::string> result() const { return failure_; }

 private:
  void fail(Field field, const std::string& what, double value) {
    if (failure_) return;
    std::ostringstream out;
    out.precision(17);
    out << (field.pin < 0 ? std::string("ball") : "pins[" + std::to_string(field.pin) + "]") << "."
        << field.name;
    if (field.sphere >= 0) out << "[" << field.sphere << "]";
    out << ": " << what << " (" << value << ")";
    failure_ = out.str();
  }
  std::optional<std::string> failure_;
};

void checkBall(Checker& c, const BallState& b) {
  c.finite({-1, "x"}, b.x);
  c.finite({-1, "y"}, b.y);
  c.finite({-1, "z"}, b.z);
  c.finite({-1, "vx"}, b.vx);
  c.finite({-1, "vz"}, b.vz);
  // The single-precision limit: 0.05f lies a little above 0.05.
  c.within({-1, "fallSpeed"}, b.fallSpeed, 0.0, 0.05f);
  c.within({-1, "gutterRoll"}, b.gutterRoll, 0.0, 89.0);
  c.within({-1, "phase"}, b.phase, 0, 2);
  c.within({-1, "gutter"}, b.gutter, 0, 2);
  c.unit({-1, "orientation"}, b.orientation);
  c.nearRack({-1, "position"}, b.x, b.y, b.z);
}

void checkPin(Checker& c, int i, const PinState& p) {
  c.finite({i, "x"}, p.x);
  c.finite({i, "y"}, p.y);
  c.finite({i, "z"}, p.z);
  c.finite({i, "vx"}, p.vx);
  c.finite({i, "vz"}, p.vz);
  c.finite({i, "dropSpeed"}, p.dropSpeed);
  c.finite({i, "drop"}, p.drop);
  c.within({i, "tiltX"}, p.tiltX, -90.0, 90.0);
  c.within({i, "tiltZ"}, p.tiltZ, -90.0, 90.0);
  c.finite({i, "tiltSpeedX"}, p.tiltSpeedX);
  c.finite({i, "tiltSpeedZ"}, p.tiltSpeedZ);
  c.within({i, "lift"}, p.lift, 0.0, 2.5);
  c.within({i, "state"}, p.state, 0, 2);
  c.within({i, "edgeStage"}, p.edgeStage, 0, 2);
  c.within({i, "inPlay"}, p.inPlay, 0, 1);
  c.within({i, "spin"}, p.spin, 0, 359);
  c.unit({i, "orientation"}, p.orientation);
  // Sphere centres are offsets, not rotations: finite, not of unit length.
  for (int k = 0; k < kSpheresPerPin; ++k) {
    c.quaternion({i, "spheres", k}, p.spheres[k]);
  }
  c.nearRack({i, "position"}, p.x, p.drop, p.z);
}

}  // namespace

std::optional<std::string> checkWorld(const World& before, const World& now, bool racked) {
  Checker c;
  checkBall(c, now.ball);
  for (int i = 0; i < kPinCount; ++i) {
    checkPin(c, i, now.pins[i]);
  }
  if (!racked) {
    c.forward({-1, "phase"}, before.ball.phase, now.ball.phase);
    for (int i = 0; i < kPinCount; ++i) {
      // A pin in the pit that slides past the back wall goes to state 1 and back to 2 within
      // one pass of the pin motion, so from one tick to the next no state ever goes back.
      c.forward({i, "state"}, before.pins[i].state, now.pins[i].state);
      c.forward({i, "edgeStage"}, before.pins[i].edgeStage, now.pins[i].edgeStage);
      c.forward({i, "inPlay (as 1 - inPlay)"}, 1 - before.pins[i].inPlay, 1 - now.pins[i].inPlay);
    }
  }
  return c.result();
}

}  // namespace lanivox::soak
