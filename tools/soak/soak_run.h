// One soak run: seeded random input through the real tick (controls and physics), with the
// world checked after every tick.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lanivox::soak {

struct SoakResult {
  std::uint64_t ticks = 0;        // ticks run (up to and including a failing one)
  std::uint64_t physicsSteps = 0;
  std::uint64_t racks = 0;
  std::uint64_t throws = 0;       // ticks on which the ball was set rolling
  std::uint64_t hash = 0;         // FNV-1a of the final world's JSON dump
  std::uint64_t rolls = 0;        // in game mode: the rolls counted, over every game
  std::uint64_t games = 0;        // and the games finished
  std::optional<std::string> failure;  // "tick N: field: detail"
};

// gamePlayers 1 to 4 plays in game mode for that many players (G switches it off and on again
// now and then), and checks after every tick that the pins standing before a throw are those
// the sheet expects; 0 plays the free simulation.
SoakResult runSoak(std::uint64_t seed, std::uint64_t ticks, int gamePlayers = 0);

}  // namespace lanivox::soak
