// The soak's checker must see each kind of broken world, or a clean soak proves nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "sim/app/timer_tick.h"
#include "tools/soak/world_invariants.h"

namespace lanivox::soak {
namespace {

// The seed is fixed, so two worlds made here start alike and differ only in what a test changes.
std::unique_ptr<World> rackedWorld() {
  auto state = std::make_unique<ControlState>();
  auto world = std::make_unique<World>();
  startSimulation(*state, *world, 99);
  return world;
}

TEST(WorldInvariants, FreshRackPasses) {
  auto world = rackedWorld();
  EXPECT_EQ(checkWorld(*world, *world, false), std::nullopt);
}

TEST(WorldInvariants, EachBrokenValueIsNamed) {
  const auto base = rackedWorld();
  // The lambdas capture nothing, which lets them convert to plain function pointers. The unbroken
  // rack passes the same check, so a complaint can only come from the one value changed.
  const struct {
    void (*breakIt)(World&);
    const char* field;
  } cases[] = {
      {[](World& w) { w.pins[3].vz = std::numeric_limits<float>::quiet_NaN(); }, "pins[3].vz"},
      {[](World& w) { w.ball.x = std::numeric_limits<float>::infinity(); }, "ball.x"},
      {[](World& w) { w.pins[9].tiltZ = 90.5f; }, "pins[9].tiltZ"},
      {[](World& w) { w.pins[0].lift = 2.6f; }, "pins[0].lift"},
      {[](World& w) { w.pins[5].orientation.w = 1.00001; }, "pins[5].orientation"},
      {[](World& w) { w.ball.orientation.x = 0.01; }, "ball.orientation"},
      {[](World& w) { w.pins[2].spheres[1].z = std::nan(""); }, "pins[2].spheres[1]"},
      {[](World& w) { w.pins[7].x = 120.0f; }, "pins[7].position"},
      {[](World& w) { w.ball.z = -110.0f; }, "ball.position"},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so that an earlier break cannot be the one reported.
    World broken = *base;
    c.breakIt(broken);
    const auto found = checkWorld(*base, broken, false);
    ASSERT_TRUE(found.has_value()) << c.field;
    // rfind from position 0 matches only at the start: the message must begin with the field's
    // name, whatever follows it.
    EXPECT_EQ(found->rfind(c.field, 0), 0u) << *found;
  }
}

TEST(WorldInvariants, StagesGoBackOnlyAtARack) {
  auto before = rackedWorld();
  before->ball.phase = 2;
  before->pins[4].state = 2;
  before->pins[4].edgeStage = 1;
  before->pins[4].inPlay = 0;
  const auto after = rackedWorld();  // everything back at 0 (and in play)
  // All four stages go back at once here, yet the message must name ball.phase, the one the
  // checker reports first.
  const auto found = checkWorld(*before, *after, false);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->rfind("ball.phase", 0), 0u) << *found;
  EXPECT_EQ(checkWorld(*before, *after, true), std::nullopt);

  before->ball.phase = 0;
  // The list follows the order in which the checker reports: each round expects one field, then
  // puts it back so that the next one shows. inPlay runs the other way from the stages, so its
  // step back is from 0 to in play.
  for (const char* field : {"pins[4].state", "pins[4].edgeStage", "pins[4].inPlay"}) {
    const auto next = checkWorld(*before, *after, false);
    ASSERT_TRUE(next.has_value()) << field;
    EXPECT_EQ(next->rfind(field, 0), 0u) << *next;
    // Let this one through and look for the next.
    if (std::string(field) == "pins[4].state") before->pins[4].state = 0;
    // inPlay comes last and is left at 0, so the forward check below sees a pin leaving play.
    if (std::string(field) == "pins[4].edgeStage") before->pins[4].edgeStage = 0;
  }
  // Forward moves are fine.
  EXPECT_EQ(checkWorld(*after, *before, false).has_value(), false);
}

}  // namespace
}  // namespace lanivox::soak
