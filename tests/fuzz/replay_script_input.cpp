#include <sstream>
#include <string>
#include <variant>

#include "tests/fuzz/fuzz_inputs.h"
#include "tools/replay/replay_runner.h"
#include "sim/script/replay_script.h"

namespace lanivox::fuzz {

// Scripts short enough to run quickly.
constexpr std::uint64_t kMaxTicksToRun = 5000;

// A refused script names its line; an accepted one runs through the controls and physics.
void replayScriptInput(Bytes bytes) {
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  const replay::ParseResult parsed = replay::parseScript(in);
  if (!parsed.ok) {
    if (parsed.error.rfind("line ", 0) != 0) broken("an error without its line");
    return;
  }
  std::uint64_t ticks = 0;
  for (const replay::Line& line : parsed.script.lines) {
    if (const auto* tick = std::get_if<replay::Tick>(&line.command)) {
      if (tick->count > kMaxTicksToRun - ticks) return;
      ticks += tick->count;
    }
  }
  std::ostringstream out;
  replay::ReplayRunner runner(out);
  runner.run(parsed.script);
}

}  // namespace lanivox::fuzz
