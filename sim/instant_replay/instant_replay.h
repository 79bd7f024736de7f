// Instant replay: R shows the last delivery again, from its throw, in slow motion, while the live
// world waits; R, Escape or a click returns to it unchanged.
//
// The live tick goes through here. Each tick that runs is watched (tick_inputs.h): at a throw
// (a click throws the ball from its start) the world, the controls' state and the game as the
// throw's tick left them are kept, and from then on what each tick took of the input, until the
// rack that ends the delivery. A replay starts a copy from there and runs the kept ticks again
// through the same controls and physics, one every `divisor()` clock ticks: what it shows at
// each step is exactly what the live world was at that step. The keys the live controls read
// act on the replay only: digits, Up and Down set the replay's own divisor as they set the live
// one, and every other press is taken and dropped, so nothing done during the replay reaches
// the live world. A key the live world holds when R is pressed stays the live world's until let
// go: it acts on the replay only once pressed again. After the replay the live world resumes
// once the keys pressed during it are let go (an Escape still held would quit). Tick thread
// only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "sim/app/control_state.h"
#include "sim/app/game_session.h"
#include "sim/app/tick_inputs.h"
#include "sim/physics/world.h"

namespace lanivox {

class InstantReplay {
 public:
  static constexpr int kDefaultDivisor = 4;
  // Inputs kept of one delivery; a delivery that takes more is kept up to there.
  static constexpr std::size_t kMaxInputs = 1u << 16;

  InstantReplay();
  InstantReplay(const InstantReplay&) = delete;
  InstantReplay& operator=(const InstantReplay&) = delete;

  enum class Tick {
    kLive,     // the live tick ran
    kPaused,   // the clock is paused: nothing ran
    kReplay,   // a replay is shown, or the live world waits for the keys of one to be let go
  };
  // One tick of the 1 ms clock in place of onLiveTick. `inputs` hears what a live tick reads;
  // after a kLive tick its events() are that tick's. `game` is the live game (or null).
  Tick tick(ControlState& live, World& world, GameSession* game, TickInputs& inputs);

  bool showing() const { return showing_; }
  // A delivery has been thrown since the start: R has something to show.
  bool available() const { return delivery_ != Delivery::kNone; }
  // What a replay shows now (only while showing()).
  const ControlState& shownState() const { return *shownState_; }
  const World& shownWorld() const { return *shownWorld_; }
  game::GameView shownGame() const;
  // The replay's slow-motion divisor (kept from one replay to the next), the step shown (0: the
  // world the throw's tick left) and the steps kept.
  int divisor() const { return divisor_; }
  std::uint32_t step() const { return step_; }
  std::uint32_t steps() const { return steps_; }

 private:
  enum class Delivery { kNone, kOpen, kClosed };
  struct Kept {
    std::uint32_t step;  // the kept tick that took it, from 0
    TickInput input;
  };

  void keep(bool threw, const ControlState& live, const World& world, const GameSession* game,
            const TickInputs& inputs);
  void start(ControlState& live, const TickInputs& inputs);
  void replayTick(ControlState& live, bool rDown);
  bool waitingForKeys(ControlState& live);

  // The delivery: the world after its throw's tick, and what each later tick took.
  Delivery delivery_ = Delivery::kNone;
  std::unique_ptr<ControlState> throwState_;
  std::unique_ptr<World> throwWorld_;
  GameSession throwGame_;
  bool throwHadGame_ = false;
  std::vector<Kept> inputs_;
  std::uint32_t steps_ = 0;

  // The replay.
  bool showing_ = false;
  bool resuming_ = false;  // ended; the live world waits for the keys pressed during it
  std::unique_ptr<ControlState> shownState_;
  std::unique_ptr<World> shownWorld_;
  GameSession shownGame_;
  std::size_t nextInput_ = 0;
  std::uint32_t step_ = 0;
  int sinceStep_ = 0;
  int divisor_ = kDefaultDivisor;
  std::int16_t upRepeat_ = 0;
  std::int16_t downRepeat_ = 0;
  bool rLatch_ = false;
  std::array<std::uint8_t, kKeyCount> heldAtStart_{};
  std::array<std::uint8_t, kKeyCount> pressedDuring_{};
  std::int32_t keptOffset_ = 0;  // the cursor offset pending at R, given back at the resume
};

// The fields of a control state the ticks carry from one to the next (latches, repeat counters,
// tick count, divisor, pitch, spheres, quit), copied; the input fields are left alone.
void copyTickFields(const ControlState& from, ControlState& to);

}  // namespace lanivox
