#include "sim/game/pins.h"

#include <array>
#include <bit>

#include "sim/physics/rack.h"

namespace lanivox::game {
namespace {

// Pins stand together when their base points are one diagonal step apart (6 across, 8 along)
// or two rows straight behind each other (0 across, 16 along).
bool together(int a, int b) {
  const RackSpot& p = kRackSpots[rackIndexOfPinNumber(a)];
  const RackSpot& q = kRackSpots[rackIndexOfPinNumber(b)];
  const float across = p.x > q.x ? p.x - q.x : q.x - p.x;
  const float along = p.z > q.z ? p.z - q.z : q.z - p.z;
  return (across == 6.0f && along == 8.0f) || (across == 0.0f && along == 16.0f);
}

}  // namespace

int PinSet::count() const { return std::popcount(bits_); }

std::string PinSet::describe() const {
  std::string text;
  for (int n = 1; n <= kPinCount; ++n) {
    if (!has(n)) continue;
    if (!text.empty()) text += '-';
    text += std::to_string(n);
  }
  return text;
}

PinSet standingPins(const World& world) {
  PinSet standing;
  for (int i = 0; i < kPinCount; ++i) {
    if (!isPinDown(world.pins[i])) standing.add(pinNumberOfRackIndex(i));
  }
  return standing;
}

bool isSplit(PinSet standing) {
  if (standing.has(1) || standing.count() < 2) return false;
  // Grow one group from the lowest standing pin; a split leaves some pin outside it.
  int first = 1;
  while (!standing.has(first)) ++first;
  PinSet group;
  group.add(first);
  bool grew = true;
  while (grew) {
    grew = false;
    for (int n = 1; n <= kPinCount; ++n) {
      if (!standing.has(n) || group.has(n)) continue;
      for (int m = 1; m <= kPinCount; ++m) {
        if (group.has(m) && together(n, m)) {
          group.add(n);
          grew = true;
          break;
        }
      }
    }
  }
  return group != standing;
}

}  // namespace lanivox::game
