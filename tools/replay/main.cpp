// lanesim-replay: runs the simulation's controls and physics headless from a script of inputs
// and prints the world as JSON lines. Same script, same output, byte for byte.
//
//   lanesim-replay [--png DIR] [SCRIPT]     standard input when no SCRIPT
//
// --png DIR also draws the scene at every dump into DIR/dump-NNNN.png (1024x768), with
// lanesim's own drawing; it needs data/ in the current folder and an X display.
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "tools/replay/replay_runner.h"
#include "tools/replay/replay_script.h"
#include "tools/replay/scene_pictures.h"

namespace {

constexpr const char* kUsage = "usage: lanesim-replay [--png DIR] [SCRIPT]\n";

struct Options {
  std::string pngFolder;
  std::string script;  // empty: standard input
};

bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--png") {
      if (i + 1 >= argc) return false;
      options.pngFolder = argv[++i];
    } else if (arg.starts_with("-") && arg != "-") {
      return false;
    } else if (options.script.empty()) {
      options.script = arg;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lanivox::replay;
  Options options;
  if (!parseOptions(argc, argv, options)) {
    std::cerr << kUsage;
    return 2;
  }
  std::ifstream file;
  if (!options.script.empty() && options.script != "-") {
    file.open(options.script);
    if (!file) {
      std::cerr << "lanesim-replay: cannot open " << options.script << "\n";
      return 1;
    }
  }
  std::istream& in = file.is_open() ? static_cast<std::istream&>(file) : std::cin;
  const ParseResult parsed = parseScript(in);
  if (!parsed.ok) {
    std::cerr << "lanesim-replay: " << (file.is_open() ? options.script : "<stdin>") << ": "
              << parsed.error << "\n";
    return 1;
  }

  ReplayRunner runner(std::cout);
  std::unique_ptr<ScenePictures> pictures;
  std::string pictureError;
  if (!options.pngFolder.empty()) {
    pictures = ScenePictures::open(options.pngFolder, pictureError);
    if (!pictures) {
      std::cerr << "lanesim-replay: --png: " << pictureError << "\n";
      return 1;
    }
    runner.onDump([&](int number, const lanivox::ControlState& state, const lanivox::World& world) {
      if (pictureError.empty()) pictures->write(number, state, world, pictureError);
    });
  }
  runner.run(parsed.script);
  std::cout.flush();
  if (!pictureError.empty()) {
    std::cerr << "lanesim-replay: --png: " << pictureError << "\n";
    return 1;
  }
  return std::cout ? 0 : 1;
}
