#include "common/display_mode.h"
#include "common/display_settings.h"
#include "tests/fuzz/fuzz_inputs.h"

namespace lanivox::fuzz {

// Every field the bytes hold in full is taken from them and written back to the same bytes; the
// rest keep their defaults; whatever the indices, the simulation gets a mode of its tables.
void ktzCfgInput(Bytes bytes) {
  const DisplaySettings settings = decodeDisplaySettings(bytes, kToolDefaultSettings);
  const DisplaySettingsBytes written = encodeDisplaySettings(settings);
  const DisplaySettingsBytes defaults = encodeDisplaySettings(kToolDefaultSettings);
  // Field boundaries: a field is taken only when all its bytes are there.
  constexpr std::size_t kFieldEnds[] = {1, 5, 9, 13};
  std::size_t start = 0;
  for (std::size_t end : kFieldEnds) {
    const bool present = bytes.size() >= end;
    for (std::size_t i = start; i < end; ++i) {
      if (written[i] != (present ? bytes[i] : defaults[i])) broken("field not read as stored");
    }
    start = end;
  }
  const DisplayMode mode = displayModeFor(decodeDisplaySettings(bytes, kUnsetSettings));
  if (mode.width < 640 || mode.height < 480 || (mode.bitsPerPixel != 16 && mode.bitsPerPixel != 32) ||
      mode.refreshRate < 0 || mode.refreshRate > 120) {
    broken("a mode outside the tables");
  }
}

}  // namespace lanivox::fuzz
