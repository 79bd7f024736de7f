// Looking up and filling the step's memo (StepMemo in world.h): comparisons by bits, and the
// attitude turns that go through it.
#pragma once

#include <bit>
#include <cstdint>

#include "sim/physics/world.h"

namespace lanivox {

inline bool sameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

inline bool sameBits(const Quaternion& a, const Quaternion& b) {
  return std::bit_cast<std::uint64_t>(a.w) == std::bit_cast<std::uint64_t>(b.w) &&
         std::bit_cast<std::uint64_t>(a.x) == std::bit_cast<std::uint64_t>(b.x) &&
         std::bit_cast<std::uint64_t>(a.y) == std::bit_cast<std::uint64_t>(b.y) &&
         std::bit_cast<std::uint64_t>(a.z) == std::bit_cast<std::uint64_t>(b.z);
}

// q becomes turn(q, a, b), taken from the memo when q, a and b are those it last saw.
template <typename TurnFunction>
void turnThroughMemo(Quaternion& q, float a, float b, StepMemo::Turn& memo, TurnFunction turn) {
  if (memo.valid && sameBits(memo.a, a) && sameBits(memo.b, b) && sameBits(memo.in, q)) {
    q = memo.out;
    return;
  }
  memo.valid = true;
  memo.in = q;
  memo.a = a;
  memo.b = b;
  turn(q, a, b);
  memo.out = q;
}

// The key of pin i's contact tests (its base point and sphere placement) gets a new stamp when
// it has changed since the stamp was given.
inline void refreshContactKey(World& world, int i) {
  StepMemo::ContactKey& key = world.memo.pins[i].key;
  const PinState& pin = world.pins[i];
  const std::uint64_t version = world.memo.pins[i].placement.version;
  if (key.stamp != 0 && sameBits(key.x, pin.x) && sameBits(key.z, pin.z) &&
      key.version == version) {
    return;
  }
  key.x = pin.x;
  key.z = pin.z;
  key.version = version;
  key.stamp = ++world.memo.counter;
}

}  // namespace lanivox
