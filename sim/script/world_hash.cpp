/*
 * Folds the simulated state into one number by feeding its fields one after another into a running
 * hash. worldHash owns the accumulator, passes it by reference to addBall, addPin and addGame for
 * the compound parts, and returns its final value. Each byte is mixed into the result of those
 * before it, so moving, adding or dropping an add call changes the hash, and verify lines written
 * earlier no longer match.
 */
#include "sim/script/world_hash.h"

#include <cstring>
#include <type_traits>

namespace lanivox::replay {
namespace {

class Fnv1a {
 public:
  // The value's bytes as they lie in memory; only numbers and bools, which have no padding.
  template <typename T>
  void add(T value) {
    static_assert(std::is_arithmetic_v<T>);
    unsigned char bytes[sizeof(T)];
    // The field's type counts as well as its value: an int widened to 64 bits feeds eight bytes
    // instead of four and changes the hash. 0.0f and -0.0f compare equal but hash differently.
    std::memcpy(bytes, &value, sizeof(T));
    for (const unsigned char byte : bytes) hash_ = (hash_ ^ byte) * 0x100000001b3ull;
  }
  // For a Quaternion this overload wins over the equally good template, which would fail its
  // static_assert.
  void add(const Quaternion& q) {
    add(q.w);
    add(q.x);
    add(q.y);
    add(q.z);
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

void addBall(Fnv1a& h, const BallState& b) {
  h.add(b.x), h.add(b.z), h.add(b.y), h.add(b.phase), h.add(b.active), h.add(b.fallSpeed);
  h.add(b.orientation), h.add(b.vx), h.add(b.vz), h.add(b.gutter), h.add(b.hitBackWall), h.add(b.gutterRoll);
}

void addPin(Fnv1a& h, const PinState& p) {
  h.add(p.x), h.add(p.z), h.add(p.y), h.add(p.vx), h.add(p.vz), h.add(p.state), h.add(p.edgeStage);
  h.add(p.dropSpeed), h.add(p.spin), h.add(p.inPlay), h.add(p.drop), h.add(p.tiltX), h.add(p.tiltZ);
  h.add(p.tiltSpeedX), h.add(p.tiltSpeedZ), h.add(p.pinContact), h.add(p.lift), h.add(p.orientation);
  for (const Quaternion& sphere : p.spheres) h.add(sphere);
}

void addGame(Fnv1a& h, const game::GameView& g) {
  h.add(g.on);
  // The flag is already hashed, and with no game on, values left in the other fields have no
  // effect.
  if (!g.on) return;
  h.add(g.players), h.add(g.currentPlayer), h.add(g.currentFrame), h.add(g.currentBall), h.add(g.over);
  // The loops stop at the fixed maximum even if a count is larger, and rolls beyond rollCount stay
  // out of the hash.
  for (int p = 0; p < g.players && p < game::kMaxPlayers; ++p) {
    const game::PlayerRow& row = g.rows[p];
    h.add(row.rollCount);
    for (int r = 0; r < row.rollCount && r < game::kMaxRolls; ++r) h.add(row.rolls[r]);
    h.add(row.total);
  }
  const game::DeliveryFeedback& last = g.last;
  h.add(last.serial), h.add(last.player), h.add(last.frame), h.add(last.ball), h.add(last.pins);
  h.add(last.leave.bits()), h.add(last.strike), h.add(last.spare), h.add(last.split);
  h.add(last.shot.has_value());
  if (last.shot) h.add(last.shot->inGutter), h.add(last.shot->x), h.add(last.shot->board), h.add(last.shot->entryAngle);
  h.add(g.ticksSinceLast);
}

}  // namespace

std::uint64_t worldHash(const ControlState& state, const World& world, const game::GameView& game) {
  // Relaxed loads order nothing between them, so the number describes a single moment only if
  // nothing changes the state or the world during the call.
  constexpr auto kRelaxed = std::memory_order_relaxed;
  Fnv1a h;
  h.add(state.tickCount);
  h.add(state.stepDivisor.load(kRelaxed));
  h.add(state.cameraPitch.load(kRelaxed));
  h.add(state.showCollisionSpheres.load(kRelaxed));
  h.add(state.cKeyLatch), h.add(state.enterLatch), h.add(state.upRepeat), h.add(state.downRepeat);
  addBall(h, world.ball);
  for (const PinState& pin : world.pins) addPin(h, pin);
  for (const Quaternion& q : world.gutterRollPath) h.add(q);
  h.add(world.random.state);
  addGame(h, game);
  return h.value();
}

}  // namespace lanivox::replay
