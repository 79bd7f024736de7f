/*
 * Steps a parsed script through one live world, command by command, and writes a JSON line for
 * each dump. Seeds are only stored; the first other command, or the end of the script, starts the
 * simulation with the last one stored. Input commands record into the control state, and tick
 * commands then advance the world through the instant replay object, which also supplies what
 * dumps show while a replay is on. A failed verify leaves its message in the error text, which
 * ends the loop and becomes the result of the run.
 */
#include "tools/replay/replay_runner.h"

#include "sim/app/input_recording.h"
#include "sim/app/timer_tick.h"
#include "sim/script/script_writer.h"
#include "sim/script/world_hash.h"
#include "tools/replay/world_json.h"

namespace lanivox::replay {

ReplayRunner::ReplayRunner(std::ostream& out)
    : out_(out),
      state_(std::make_unique<ControlState>()),
      world_(std::make_unique<World>()),
      replay_(std::make_unique<InstantReplay>()) {}

bool ReplayRunner::run(const Script& script) {
  for (const Line& line : script.lines) {
    // Output that can no longer be written ends the run: nothing after it would be seen.
    if (!out_ || !error_.empty()) break;
    execute(line);
  }
  // A script that is empty or holds only seeds still starts the world here, so the clock hook gets
  // its call with 0.
  finish();
  return error_.empty();
}

void ReplayRunner::finish() { startIfNeeded(); }

// Runs its body once. The hook comes last, so that it sees a started world with its game attached.
void ReplayRunner::startIfNeeded() {
  if (started_) return;
  startSimulation(*state_, *world_, seed_);
  state_->game = &game_;
  started_ = true;
  if (clockHook_) clockHook_(0);
}

void ReplayRunner::execute(const Line& line) {
  const Command& command = line.command;
  // Returns before the start-up below, which would otherwise use up the seed too early.
  if (const Seed* seed = std::get_if<Seed>(&command)) {
    seed_ = seed->value;
    return;
  }
  startIfNeeded();
  std::visit(Overloaded{
                 [](const Seed&) {},
                 [&](const Mouse& m) { recordMouseMotion(*state_, m.dx); },
                 [&](const Press& p) { recordKeyDown(*state_, p.virtualKey); },
                 [&](const Release& r) { recordKeyUp(*state_, r.virtualKey); },
                 [&](const Click& c) {
                   const MouseButton button = c.left ? MouseButton::kLeft : MouseButton::kRight;
                   // Both events are recorded with no tick between them, so a click takes no
                   // simulated time.
                   recordButtonDown(*state_, button);
                   recordButtonUp(*state_, button);
                 },
                 [&](const Tick& t) {
                   for (std::uint64_t i = 0; i < t.count; ++i) {
                     replay_->tick(*state_, *world_, &game_, inputs_);
                     // Counted before the hook, so the first tick reports 1 after the 0 of
                     // start-up. A tick command of 3 calls the hook with 1, 2 and 3.
                     ++clockTicks_;
                     if (clockHook_) clockHook_(clockTicks_);
                   }
                 },
                 [&](const GameMode& g) {
                   // Assigned into the same member, so the pointer that start-up put in the
                   // control state stays valid.
                   game_ = GameSession(g.players);
                   game_.startGame(*world_, false);
                 },
                 [&](const Players& p) { game_ = GameSession(p.count); },
                 [&](const Verify& v) {
                   const std::uint64_t hash = worldHash(*state_, *world_, game_.view(state_->tickCount));
                   if (hash != v.hash) {
                     error_ = "line " + std::to_string(line.number) + ": verify failed: the world's hash here is " +
                              hashText(hash) + ", the script expects " + hashText(v.hash);
                   }
                 },
                 [&](const Place& p) {
                   world_->ball.x = p.x;
                   world_->ball.vx = 0.0f;
                 },
                 [&](const Dump&) {
                   // The ordered JSON type keeps keys in insertion order, which puts the replay
                   // entry last and the output in a fixed order.
                   nlohmann::ordered_json dump = dumpJson(shownState(), shownWorld(), shownGame());
                   // Only while a replay is shown, so that a script without R prints what it always did.
                   if (replay_->showing()) {
                     dump["replay"] = {{"divisor", replay_->divisor()},
                                       {"step", replay_->step()},
                                       {"steps", replay_->steps()}};
                   }
                   out_ << dump.dump() << '\n';
                   ++dumps_;
                   if (dumpHook_) dumpHook_(dumps_, shownState(), shownWorld());
                 },
             },
             command);
}

}  // namespace lanivox::replay
