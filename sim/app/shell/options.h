// lanesim's command line: what the options ask for, or the one line that says what is wrong.
#pragma once

#include <string>

#include "sim/app/shell/display_choice.h"

namespace lanivox {

struct LanesimOptions {
  DisplayKind display = DisplayKind::kModeSwitch;
  WindowSize windowSize;  // for kWindowed
  bool stats = false;     // print the tick's and the frames' figures on exit
  bool game = false;      // start in game mode
  int players = 1;        // 1 to 4: the players of every game (started by --game or G)
  std::string gameLog;    // where each finished game's line is appended; empty: nowhere
  std::string record;     // where the session is recorded as a replay script; empty: nowhere
  bool userFolder = false;  // play in $XDG_CONFIG_HOME/lanivox: KTZ.cfg is read and written there
};

enum class OptionsOutcome {
  kRun,      // start the game with `options`
  kHelp,     // print lanesimUsage() to stdout, exit 0
  kVersion,  // print the version to stdout, exit 0
  kError,    // print "lanesim: " and `error` (one line) to stderr, exit 2
};

struct ParsedOptions {
  OptionsOutcome outcome = OptionsOutcome::kRun;
  LanesimOptions options;
  std::string error;
};

// argv[0] is the program's name and is skipped. Arguments are read in order: the first wrong
// one, --help or --version ends the parse.
ParsedOptions parseLanesimOptions(int argc, const char* const* argv);

// Every option and every key, one per line.
std::string lanesimUsage();

// For every outcome but kRun: prints the help, the version or the error where it belongs and
// returns the exit status (0, or 2 for an error).
int finishWithoutRunning(const ParsedOptions& parsed);

}  // namespace lanivox
