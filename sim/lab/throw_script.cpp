/*
 * Writes a throw as script text, using the same cursorMotionOnTick as runThrow so that the motions
 * match tick for tick. Ticks without motion are gathered into one line.
 */
#include "sim/lab/throw_script.h"

#include "sim/lab/shortest_number.h"

namespace lanivox::lab {

std::string throwScript(const ThrowParams& params, int ticks, int traceTicks) {
  std::string script = "# lanesim-lab throw: start " + shortest(params.startX) + ", steer " +
                       shortest(params.steer) + " pixels per tick, seed " +
                       std::to_string(params.seed) + "\n";
  script += "seed " + std::to_string(params.seed) + "\nplace " + shortest(params.startX) +
            "\nclick left\n";
  int pending = 0;  // ticks not yet written
  const auto flush = [&] {
    if (pending > 0) script += "tick " + std::to_string(pending) + "\n";
    pending = 0;
  };
  for (int n = 1; n <= ticks; ++n) {
    const std::int32_t motion = cursorMotionOnTick(params.steer, n);
    // Earlier ticks must be written before this motion. Motions 0, 1, 0 become "tick 1", "mouse
    // 1", "tick 2".
    if (motion != 0) {
      flush();
      script += "mouse " + std::to_string(motion) + "\n";
    }
    ++pending;
    if (n <= traceTicks) {
      flush();
      script += "dump\n";
    }
  }
  flush();
  // With ticks at or below traceTicks, the last tick has already been dumped.
  if (ticks > traceTicks) script += "dump\n";
  return script;
}

}  // namespace lanivox::lab
