/*
 * Builds the overlay's content afresh from whichever sources are set; a null pointer leaves its
 * part out. Captions keep a fixed order, REPLAY before PAUSED.
 */
#include "sim/hud/describe_hud.h"

#include "sim/app/pause_and_help.h"

namespace lanivox {

HudFrame describeHud(const HudSources& sources) {
  HudFrame frame;
  // Settled before the divisor and pitch are chosen below: they read sources.replay only when this
  // is true.
  const bool replay = sources.replay != nullptr && sources.replay->shown;
  if (replay) frame.captions.push_back("REPLAY");
  if (const ControlState* controls = sources.controls) {
    if (isPaused(*controls)) frame.captions.push_back("PAUSED");
    if (controls->helpShown != 0)
      frame.help = HelpOverlay{keyHelp(),
                               replay ? sources.replay->divisor : controls->stepDivisor.load(std::memory_order_relaxed),
                               replay ? sources.replay->cameraPitch
                                      : controls->cameraPitch.load(std::memory_order_relaxed)};
  }
  if (sources.game != nullptr && sources.game->on) frame.game = *sources.game;
  return frame;
}

}  // namespace lanivox
