// lanesim-replay: runs the simulation's controls and physics headless from a script of inputs
// and prints the world as JSON lines. Same script, same output, byte for byte.
//
//   lanesim-replay [--png DIR [--fps N] [--size WxH]] [SCRIPT]   standard input when no SCRIPT
//
// --png DIR also draws the scene at every dump into DIR/dump-NNNN.png (1024x768 unless --size
// says otherwise), with lanesim's own drawing, and with --fps N a picture every 1/N s of
// simulated time into DIR/frame-NNNNNN.png, from 0, for a video; it needs an X display (or,
// with none, Mesa's EGL for SDL's offscreen driver), and the data folder beside the program or
// installed with it.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "cli/arguments.h"
#include "tools/replay/replay_runner.h"
#include "sim/script/replay_script.h"
#include "tools/replay/scene_pictures.h"
#include "tools/replay/script_source.h"

namespace {

constexpr const char* kProgram = "lanesim-replay";
constexpr const char* kUsage =
    "lanesim-replay [--png DIR [--fps N] [--size WxH]] [SCRIPT]\n"
    "Replays a script of inputs (standard input when SCRIPT is absent or \"-\") through the\n"
    "simulation's controls and physics and prints the world as a JSON line at every dump.\n"
    "  --png DIR   also draws the scene at every dump into DIR/dump-NNNN.png (needs an X\n"
    "              display, and the models in data/ beside the program or in the installed\n"
    "              share/lanivox/data; with no display it draws through Mesa's EGL)\n"
    "  --fps N     with --png: also a picture every 1/N s of simulated time (N from 1 to\n"
    "              1000) into DIR/frame-000000.png, frame-000001.png, ... for a video\n"
    "  --size WxH  with --png: the pictures' size (default 1024x768, each side up to 4096)\n"
    "  --help      this text\n"
    "  --version   the version\n"
    "Exit status: 0 done, 1 the script or the pictures failed, a verify found another world, or\n"
    "standard output could not be written, 2 a bad command line.\n";

struct Options {
  bool pictures = false;
  std::string pngFolder;
  std::uint64_t fps = 0;  // 0: no frames
  int width = lanivox::replay::ScenePictures::kWidth;
  int height = lanivox::replay::ScenePictures::kHeight;
  bool sized = false;
  std::string script;  // empty or "-": standard input
};

}  // namespace

int main(int argc, char** argv) {
  using namespace lanivox;
  using namespace lanivox::replay;
  Options options;
  bool haveScript = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (const auto status = cli::standardOption(arg, kProgram, kUsage)) return *status;
    if (arg == "--png") {
      if (i + 1 >= argc) return cli::usageError(kProgram, "--png needs a folder");
      options.pictures = true;
      options.pngFolder = argv[++i];
      if (options.pngFolder.empty()) return cli::usageError(kProgram, "--png needs a folder, not an empty name");
    } else if (arg == "--fps") {
      if (i + 1 >= argc) return cli::usageError(kProgram, "--fps needs a number of pictures a second");
      const cli::Parsed<std::uint64_t> fps = cli::parseUnsigned(argv[++i], 1, 1000);
      if (!fps) return cli::usageError(kProgram, "--fps: " + fps.error);
      options.fps = fps.value;
    } else if (arg == "--size") {
      if (i + 1 >= argc) return cli::usageError(kProgram, "--size needs WxH");
      const cli::Parsed<cli::Size> size = cli::parseSize(argv[++i], 4096);
      if (!size) return cli::usageError(kProgram, "--size: " + size.error);
      options.width = size.value.width;
      options.height = size.value.height;
      options.sized = true;
    } else if (arg.starts_with("-") && arg != "-") {
      return cli::unknownOption(kProgram, arg);
    } else if (!haveScript) {
      options.script = arg;
      haveScript = true;
    } else {
      return cli::usageError(kProgram, cli::seeHelp("one SCRIPT only"));
    }
  }

  if ((options.fps != 0 || options.sized) && !options.pictures) {
    return cli::usageError(kProgram, std::string(options.fps != 0 ? "--fps" : "--size") + " needs --png DIR");
  }

  const bool fromStdin = options.script.empty() || options.script == "-";
  const std::string scriptName = fromStdin ? "<stdin>" : cli::printable(options.script);
  std::unique_ptr<ScriptSource> source =
      fromStdin ? std::make_unique<ScriptSource>() : std::make_unique<ScriptSource>(options.script);
  if (!source->error().empty()) {
    std::cerr << kProgram << ": cannot read " << scriptName << ": " << source->error() << "\n";
    return 1;
  }
  std::istream in(source.get());
  const ParseResult parsed = parseScript(in);
  if (!source->error().empty()) {
    std::cerr << kProgram << ": cannot read " << scriptName << ": " << source->error() << "\n";
    return 1;
  }
  if (!parsed.ok) {
    std::cerr << kProgram << ": " << scriptName << ": " << parsed.error << "\n";
    return 1;
  }

  ReplayRunner runner(std::cout);
  std::unique_ptr<ScenePictures> pictures;
  std::string pictureError;
  if (options.pictures) {
    // Everything the pictures need is checked before the first command runs.
    pictures = ScenePictures::open(options.pngFolder, pictureError, options.width, options.height);
    if (!pictures) {
      std::cerr << kProgram << ": --png: " << pictureError << "\n";
      return 1;
    }
    runner.onDump([&](int number, const ControlState& state, const World& world) {
      if (!pictureError.empty()) return;
      char name[32];
      std::snprintf(name, sizeof name, "dump-%04d.png", number);
      pictures->write(name, state, world, runner.shownGame(), runner.replayCaption(), pictureError);
    });
    if (options.fps != 0) {
      // Picture n shows the world at n/N s: the first tick count at or past n * 1000 / N.
      std::uint64_t nextFrame = 0;
      runner.onClock([&](std::uint64_t ticks) {
        while (pictureError.empty() && nextFrame * 1000 <= ticks * options.fps) {
          char name[32];
          std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(nextFrame));
          pictures->write(name, runner.shownState(), runner.shownWorld(), runner.shownGame(), runner.replayCaption(),
                          pictureError);
          ++nextFrame;
        }
      });
    }
  }
  errno = 0;
  const bool verified = runner.run(parsed.script);
  std::cout.flush();
  if (!std::cout) {
    const int error = errno;
    std::cerr << kProgram << ": cannot write to standard output" << (error != 0 ? ": " : "")
              << (error != 0 ? std::strerror(error) : "") << "\n";
    return 1;
  }
  if (!verified) {
    std::cerr << kProgram << ": " << scriptName << ": " << runner.error() << "\n";
    return 1;
  }
  if (!pictureError.empty()) {
    std::cerr << kProgram << ": --png: " << pictureError << "\n";
    return 1;
  }
  return 0;
}
