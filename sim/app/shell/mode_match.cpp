/*
 * Searches the display's modes in one pass, returning an exact hit at once and otherwise keeping a
 * fallback.
 */
#include "sim/app/shell/mode_match.h"

namespace lanivox {

std::optional<OfferedMode> findOfferedMode(std::span<const OfferedMode> offered, int width, int height,
                                           int refreshRate, int desktopRefreshRate) {
  std::optional<OfferedMode> firstOfSize;
  for (const OfferedMode& mode : offered) {
    if (mode.width != width || mode.height != height) continue;
    if (refreshRate != 0) {
      if (mode.refreshRate == refreshRate) return mode;
      // A named rate never falls back: asking for 75 Hz where the size offers only 60 gives
      // nothing.
      continue;
    }
    if (mode.refreshRate == desktopRefreshRate) return mode;
    if (!firstOfSize) firstOfSize = mode;
  }
  return firstOfSize;
}

}  // namespace lanivox
