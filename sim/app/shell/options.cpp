/*
 * Turns lanesim's arguments into a ParsedOptions and answers the command lines that start no game.
 * One table, kOptions, drives both the parser and the help text, so an option added there is
 * accepted and listed together. parseLanesimOptions splits an argument into name and value, checks
 * the value against the entry's kind and lets the entry's apply write into the options; a
 * non-empty string from apply becomes the error. finishWithoutRunning then turns an outcome other
 * than kRun into an exit status.
 */
#include "sim/app/shell/options.h"

#include "cli/arguments.h"
#include "sim/app/key_help.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lanivox {
namespace {

constexpr int kMaxWindowSide = 16384;

std::string quoted(std::string_view text) { return "'" + cli::printable(text) + "'"; }

// How an option takes its value. kNone refuses even `--stats=1`, kOptional takes the next argument
// only when it does not start with a dash, and kRequired takes the next one whatever it looks
// like.
enum class Value { kNone, kOptional, kRequired };

// One option: its name, its value's placeholder, the line --help shows, and what it sets.
// `apply` returns an empty string, or what is wrong with the value.
struct OptionEntry {
  std::string_view name;
  Value value;
  std::string_view placeholder;
  std::string_view help;
  // A plain function pointer, so the lambdas in the table can capture nothing. The parser
  // guarantees a value for kRequired, which is why those entries dereference it unchecked; a
  // kOptional entry has to test it.
  std::string (*apply)(LanesimOptions& options, std::optional<std::string_view> value);
};

// kModeSwitch doubles as "nothing chosen yet": giving --windowed twice is accepted, while
// --windowed with --desktop is refused in either order.
std::string chooseDisplay(LanesimOptions& options, DisplayKind kind) {
  if (options.display != DisplayKind::kModeSwitch && options.display != kind) {
    return "--windowed and --desktop exclude each other";
  }
  options.display = kind;
  return {};
}

const std::array kOptions{
    OptionEntry{"--windowed", Value::kOptional, "WxH",
               "play in a resizable window (1024x768 unless given), no mode switch",
               [](LanesimOptions& o, std::optional<std::string_view> value) -> std::string {
                 // A bare --windowed leaves the size alone, so `--windowed=800x600 --windowed`
                 // still opens 800x600.
                 if (value) {
                   const cli::Parsed<cli::Size> size = cli::parseSize(*value, kMaxWindowSide);
                   if (!size) return "--windowed: " + size.error;
                   o.windowSize = {size.value.width, size.value.height};
                 }
                 return chooseDisplay(o, DisplayKind::kWindowed);
               }},
    OptionEntry{"--desktop", Value::kNone, "",
               "play full screen at the desktop's own mode, with no mode switch",
               [](LanesimOptions& o, std::optional<std::string_view>) { return chooseDisplay(o, DisplayKind::kDesktop); }},
    OptionEntry{"--stats", Value::kNone, "",
               "on exit, print the ticks' lateness and the frame rate",
               [](LanesimOptions& o, std::optional<std::string_view>) -> std::string {
                 o.stats = true;
                 return {};
               }},
    OptionEntry{"--game", Value::kNone, "",
               "start in game mode: ten frames, scored, with a score sheet (G switches it)",
               [](LanesimOptions& o, std::optional<std::string_view>) -> std::string {
                 o.game = true;
                 return {};
               }},
    OptionEntry{"--players", Value::kRequired, "N",
               "1 to 4 players take turns in every game (default 1)",
               [](LanesimOptions& o, std::optional<std::string_view> value) -> std::string {
                 const cli::Parsed<std::int64_t> players = cli::parseInteger(*value, 1, 4);
                 if (!players) return "--players: " + players.error;
                 o.players = static_cast<int>(players.value);
                 return {};
               }},
    OptionEntry{"--game-log", Value::kRequired, "FILE",
               "append a line with the pinfall and totals of each finished game to FILE",
               [](LanesimOptions& o, std::optional<std::string_view> value) -> std::string {
                 // `--game-log=` arrives as a value that is present but empty. An empty gameLog
                 // means no log, so accepting it would drop the request without a word.
                 if (value->empty()) return "--game-log needs a file name";
                 o.gameLog = std::string(*value);
                 return {};
               }},
    OptionEntry{"--record", Value::kRequired, "FILE",
               "record the session in FILE as a script lanesim-replay replays exactly",
               [](LanesimOptions& o, std::optional<std::string_view> value) -> std::string {
                 if (value->empty()) return "--record needs a file name";
                 o.record = std::string(*value);
                 return {};
               }},
    OptionEntry{"--user-folder", Value::kNone, "",
               "play in $XDG_CONFIG_HOME/lanivox (made when missing), where KTZ.cfg is kept",
               [](LanesimOptions& o, std::optional<std::string_view>) -> std::string {
                 o.userFolder = true;
                 return {};
               }},
};

// Matches whole names only, so `--stat` finds nothing. The pointer leads into the constant table
// and stays valid.
const OptionEntry* findOption(std::string_view name) {
  for (const OptionEntry& entry : kOptions) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// A refused command line, its error line as given.
ParsedOptions refusal(std::string error) {
  // Starts from a fresh ParsedOptions, so whatever earlier arguments had set is dropped and the
  // error travels with default options.
  ParsedOptions parsed;
  parsed.outcome = OptionsOutcome::kError;
  parsed.error = std::move(error);
  return parsed;
}

// For the messages worded in this parser, which pass through cli::seeHelp; those from
// cli::unknownOptionMessage go to refusal as they are.
ParsedOptions failure(std::string_view message) { return refusal(cli::seeHelp(message)); }

}  // namespace

ParsedOptions parseLanesimOptions(int argc, const char* const* argv) {
  ParsedOptions parsed;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Compared as a whole argument ahead of the table, which has no such entry: `--help=x`
    // therefore ends as an unknown option.
    if (arg == "--help" || arg == "-h") {
      parsed.outcome = OptionsOutcome::kHelp;
      return parsed;
    }
    if (arg == "--version") {
      parsed.outcome = OptionsOutcome::kVersion;
      return parsed;
    }
    // `-x` is an unknown option, but a lone `-` passes this test and is reported below as an
    // unexpected argument.
    if (arg.starts_with("-") && !arg.starts_with("--") && arg != "-") {
      return refusal(cli::unknownOptionMessage(arg));
    }
    if (!arg.starts_with("--")) return failure("unexpected argument " + quoted(arg));

    // Without an '=' find gives npos and substr(0, npos) is the whole argument, so one lookup
    // serves both `--players=2` and `--players 2`.
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    const OptionEntry* entry = findOption(name);
    if (entry == nullptr) return refusal(cli::unknownOptionMessage(name));

    // Stays unset only when the option may go without a value. `--windowed --stats` leaves it
    // unset, because the next word starts with a dash; `--players --stats` takes `--stats` as the
    // value and leaves the refusal to apply. Taking the next word also advances i, or the loop
    // would read it again as an argument.
    std::optional<std::string_view> value;
    if (equals != std::string_view::npos) {
      if (entry->value == Value::kNone) return failure(std::string(entry->name) + " takes no value");
      value = arg.substr(equals + 1);
    } else if (entry->value != Value::kNone && i + 1 < argc &&
               (entry->value == Value::kRequired || !std::string_view(argv[i + 1]).starts_with("-"))) {
      // lanesim takes no plain arguments, so a word after an option with a value is its value.
      value = argv[++i];
    } else if (entry->value == Value::kRequired) {
      return failure(std::string(entry->name) + " needs a value (" + std::string(entry->placeholder) + ")");
    }
    // Applied as soon as it is read, so with `--players 2 --players 3` the later value stays.
    std::string problem = entry->apply(parsed.options, value);
    if (!problem.empty()) return failure(problem);
  }
  return parsed;
}

std::string lanesimUsage() {
  std::string text =
      "lanesim [OPTION]...\n"
      "A bowling lane, its ball and ten pins, simulated in real time and drawn with OpenGL.\n"
      "With no option it plays full screen in the mode KTZ.cfg (in the current folder) names,\n"
      "running config first when there is no KTZ.cfg. The models are read from data/ beside\n"
      "the program, or from the installed share/lanivox/data.\n"
      "\n"
      "Options:\n";
  for (const OptionEntry& entry : kOptions) {
    std::string left = "  " + std::string(entry.name);
    if (entry.value == Value::kOptional) left += " [" + std::string(entry.placeholder) + "]";
    if (entry.value == Value::kRequired) left += " " + std::string(entry.placeholder);
    // Pads the left column to 22 characters, or to two beyond a longer entry, so the help text
    // never touches it: `  --game-log FILE` is 17 long and grows to 22.
    left.resize(std::max<std::size_t>(left.size() + 2, 22), ' ');
    text += left + std::string(entry.help) + "\n";
  }
  // These two are handled by hand in the parser and are not in kOptions, so their lines are
  // written out here.
  text +=
      "  --help              print this help and exit\n"
      "  --version           print the version and exit\n"
      "\n"
      "Keys and mouse:\n";
  for (const KeyHelp& key : keyHelp()) {
    std::string left = "  " + std::string(key.keys);
    left.resize(std::max<std::size_t>(left.size() + 2, 22), ' ');
    text += left + std::string(key.effect) + "\n";
  }
  text +=
      "\n"
      "In game mode every rack is the one the rules call for: left click past the lane,\n"
      "right click and Enter end the delivery, count its pins and rack for the next ball\n"
      "(before a throw they stand the same pins again); once the game is over a left\n"
      "click starts a new one.\n"
      "\n"
      "Exit status: 0 on a quit, 1 when standard output cannot be written (--help,\n"
      "--version, the --stats figures), 2 for a bad option, a --game-log FILE that cannot\n"
      "be opened or a model that cannot be loaded, 3 when waiting for config failed, 4 when\n"
      "the window could not be opened, 5 when another lanesim holds the display's mode,\n"
      "6 when the display is lost, 7 when the --user-folder cannot be made or entered.\n";
  return text;
}

int finishWithoutRunning(const ParsedOptions& parsed) {
  switch (parsed.outcome) {
    case OptionsOutcome::kHelp:
      // The result is dereferenced unchecked: this relies on cli::standardOption returning a value
      // for the two names passed here.
      return *cli::standardOption("--help", "lanesim", lanesimUsage());
    case OptionsOutcome::kVersion:
      return *cli::standardOption("--version", "lanesim", "");
    case OptionsOutcome::kError:
    case OptionsOutcome::kRun:
      break;
  }
  return cli::usageError("lanesim", parsed.error);
}

}  // namespace lanivox
