/*
 * Checks the numbering of the pins against their rack spots, how a set of pins counts and prints,
 * which pins of a World count as standing, and which leaves are splits. The standing-pins test
 * turns rack indices into pin numbers through the map the first test pins down, so a fault there
 * can show in both.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sim/game/pins.h"
#include "sim/physics/rack.h"
#include "sim/physics/random.h"

namespace lanivox::game {
namespace {

// Builds a set from bowlers' pin numbers (1 to 10), not from rack indices (0 to 9).
PinSet pins(std::initializer_list<int> numbers) {
  PinSet set;
  for (int n : numbers) set.add(n);
  return set;
}

TEST(PinNumbers, FollowTheRackFromTheBowlersView) {
  // The head pin nearest the bowler; within a row the numbers grow to the right (+x).
  EXPECT_EQ(kRackSpots[rackIndexOfPinNumber(1)].z, 10);
  // Outer index is the row r from the head pin, inner index the place k from the left. Pin 5 is r
  // = 2, k = 1, so its spot is z = 10 - 16 = -6 and x = -12 + 12 = 0.
  const std::vector<std::vector<int>> rows = {{1}, {2, 3}, {4, 5, 6}, {7, 8, 9, 10}};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t k = 0; k < rows[r].size(); ++k) {
      const RackSpot& spot = kRackSpots[rackIndexOfPinNumber(rows[r][k])];
      EXPECT_EQ(spot.z, 10.0f - 8.0f * static_cast<float>(r)) << rows[r][k];
      EXPECT_EQ(spot.x, -6.0f * static_cast<float>(r) + 12.0f * static_cast<float>(k)) << rows[r][k];
    }
  }
  // The round trip over every index shows that no two indices share a number.
  for (int i = 0; i < kPinCount; ++i) EXPECT_EQ(rackIndexOfPinNumber(pinNumberOfRackIndex(i)), i);
}

TEST(PinSet, CountsAndDescribes) {
  EXPECT_EQ(PinSet::all().count(), 10);
  EXPECT_EQ(PinSet::all().describe(), "1-2-3-4-5-6-7-8-9-10");
  // The numbers print in rising order, whatever order they were added in.
  EXPECT_EQ(pins({10, 7}).describe(), "7-10");
  EXPECT_EQ(PinSet().describe(), "");
  EXPECT_EQ(PinSet::all().without(pins({1, 2})).count(), 8);
}

TEST(StandingPins, UseTheRacksDownTest) {
  World world;
  seedRandom(world.random, 3);
  buildGutterRollPath(world);
  rackPins(world, kPinY, 1);
  EXPECT_EQ(standingPins(world), PinSet::all());
  world.pins[0].tiltX = 0.5f;   // pin 1 tilted a little
  world.pins[3].inPlay = 0;     // pin 4 gone
  world.pins[9].tiltZ = -90.0f; // pin 10 flat
  EXPECT_EQ(standingPins(world), PinSet::all().without(pins({1, 4, 10})));
  // Compares pin by pin with the physics' own test, so scoring and rack cannot disagree about a
  // pin.
  for (int i = 0; i < kPinCount; ++i) {
    EXPECT_EQ(standingPins(world).has(pinNumberOfRackIndex(i)), !isPinDown(world.pins[i])) << i;
  }
}

TEST(Splits, TheUsualLeaves) {
  struct Leave {
    PinSet standing;
    bool split;
  };
  // Neighbours in one row, such as 4-5, are a split, but 2-4-5 is not: pin 2 stands diagonally in
  // front of both and joins them. A pin straight behind another, as in 2-8, leaves no split
  // either.
  const std::vector<Leave> leaves = {
      {pins({7, 10}), true},          {pins({4, 6, 7, 10}), true},  {pins({6, 7, 10}), true},
      {pins({4, 5}), true},           {pins({5, 6}), true},         {pins({9, 10}), true},
      {pins({2, 7}), true},           {pins({3, 10}), true},        {pins({4, 9}), true},
      {pins({5, 7}), true},           {pins({8, 10}), true},        {pins({2, 10}), true},
      {pins({4, 7, 10}), true},       {pins({2, 4, 6}), true},
      {pins({2, 8}), false},          {pins({3, 9}), false},        {pins({2, 4, 5}), false},
      {pins({4, 7}), false},          {pins({6, 10}), false},       {pins({5, 8}), false},
      {pins({3, 6, 10}), false},      {pins({2, 4, 7}), false},     {pins({2, 4, 5, 8}), false},
      {pins({1, 7, 10}), false},  // the head pin stands
      {pins({1, 2, 4, 6, 7, 10}), false},
      {pins({7}), false},         // one pin
      {PinSet(), false},
  };
  for (const Leave& leave : leaves) {
    EXPECT_EQ(isSplit(leave.standing), leave.split) << leave.standing.describe();
  }
}

}  // namespace
}  // namespace lanivox::game
