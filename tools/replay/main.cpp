// lanesim-replay: runs the simulation's controls and physics headless from a script of inputs
// and prints the world as JSON lines. Same script, same output, byte for byte.
#include <fstream>
#include <iostream>

#include "tools/replay/replay_runner.h"
#include "tools/replay/replay_script.h"

int main(int argc, char** argv) {
  using namespace lanivox::replay;
  if (argc > 2) {
    std::cerr << "usage: lanesim-replay [SCRIPT]   (standard input when no SCRIPT)\n";
    return 2;
  }
  std::ifstream file;
  if (argc == 2) {
    file.open(argv[1]);
    if (!file) {
      std::cerr << "lanesim-replay: cannot open " << argv[1] << "\n";
      return 1;
    }
  }
  std::istream& in = argc == 2 ? static_cast<std::istream&>(file) : std::cin;
  const ParseResult parsed = parseScript(in);
  if (!parsed.ok) {
    std::cerr << "lanesim-replay: " << (argc == 2 ? argv[1] : "<stdin>") << ": " << parsed.error
              << "\n";
    return 1;
  }
  ReplayRunner runner(std::cout);
  runner.run(parsed.script);
  std::cout.flush();
  return std::cout ? 0 : 1;
}
