// Picking the display's mode for a request: exact size, and the exact rate unless it is 0.
#pragma once

#include <optional>
#include <span>

namespace lanivox {

struct OfferedMode {
  int width = 0;
  int height = 0;
  int refreshRate = 0;  // Hz, 0 when the display does not say
};

// The offered mode for width x height at refreshRate; with refreshRate 0 the display's default,
// that is the desktop's rate when that size offers it, else the first (fastest) of that size.
// Nothing when no offered mode matches: the display refuses the request.
std::optional<OfferedMode> findOfferedMode(std::span<const OfferedMode> offered, int width, int height,
                                           int refreshRate, int desktopRefreshRate);

}  // namespace lanivox
