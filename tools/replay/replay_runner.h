// Runs a replay script through the real controls and physics.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "sim/app/control_state.h"
#include "sim/app/game_session.h"
#include "sim/app/tick_inputs.h"
#include "sim/hud/describe_hud.h"
#include "sim/instant_replay/instant_replay.h"
#include "sim/physics/world.h"
#include "sim/script/replay_script.h"

namespace lanivox::replay {

class ReplayRunner {
 public:
  // Each dump goes to `out` as one line.
  explicit ReplayRunner(std::ostream& out);

  // Called after each dump is printed, with the dump's number from 1, and what it showed.
  using DumpHook = std::function<void(int dumpNumber, const ControlState&, const World&)>;
  void onDump(DumpHook hook) { dumpHook_ = std::move(hook); }
  // Called when the world starts (with 0) and after every tick of the clock, with the ticks run
  // so far: the simulated time in ms. Ticks of a shown replay count: they are the clock's too.
  using ClockHook = std::function<void(std::uint64_t ticks)>;
  void onClock(ClockHook hook) { clockHook_ = std::move(hook); }

  // Runs the commands in order; stops early once `out` has failed (a full disk, a closed pipe)
  // or a verify has failed. Returns false when a verify failed (error() says where).
  bool run(const Script& script);
  // Empty, or "line N: verify failed: ..." for the verify that stopped the run.
  const std::string& error() const { return error_; }

  // Start-up runs at the first command that is not a seed, or at the end of the script.
  void finish();

  // The live world (a verify checks it, also while a replay is shown).
  const ControlState& state() const { return *state_; }
  const World& world() const { return *world_; }
  // The live game as a dump shows it (off unless the script asked for one).
  game::GameView gameView() const { return game_.view(state_->tickCount); }

  // What a dump shows: the instant replay (R) while one is shown, else the live world.
  const InstantReplay& instantReplay() const { return *replay_; }
  const ControlState& shownState() const { return replay_->showing() ? replay_->shownState() : *state_; }
  const World& shownWorld() const { return replay_->showing() ? replay_->shownWorld() : *world_; }
  game::GameView shownGame() const { return replay_->showing() ? replay_->shownGame() : gameView(); }
  ReplayCaption replayCaption() const {
    return {replay_->showing(), replay_->divisor(), shownState().cameraPitch.load(std::memory_order_relaxed)};
  }

 private:
  void startIfNeeded();
  void execute(const Line& line);

  std::ostream& out_;
  std::unique_ptr<ControlState> state_;
  std::unique_ptr<World> world_;
  GameSession game_;  // its G key works as in lanesim; a game command starts a game
  std::unique_ptr<InstantReplay> replay_;  // R, as in lanesim
  TickInputs inputs_;
  DumpHook dumpHook_;
  ClockHook clockHook_;
  std::uint64_t clockTicks_ = 0;
  int dumps_ = 0;
  std::string error_;
  std::uint32_t seed_ = 0;
  bool started_ = false;
};

}  // namespace lanivox::replay
