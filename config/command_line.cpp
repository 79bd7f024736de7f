/*
 * Vets the arguments from left to right before the dialog starts, accepting Qt's options by name
 * without interpreting them. The first argument that settles the matter wins: "--help bogus"
 * prints the help, while "bogus --help" is refused.
 */
#include "config/command_line.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "cli/arguments.h"

namespace lanivox {
namespace {

constexpr std::string_view kUsage =
    "config [--help] [--version] [QT-OPTION]...\n"
    "The display configuration dialog of lanesim: picks the screen resolution, the bit depth,\n"
    "the refresh rate and the sound flag, and writes them to KTZ.cfg in the current folder on\n"
    "OK. lanesim starts it when it finds no KTZ.cfg.\n"
    "\n"
    "  --help       print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "Qt's own options (-platform NAME, -display DISPLAY, -style STYLE, -reverse, ...) are\n"
    "passed to Qt.\n"
    "Exit status: 0 whether the dialog ends by OK or Cancel, 1 when --help or --version cannot\n"
    "write to standard output, 2 for a bad command line.\n";

// The options of Qt's application objects, by name without leading dashes.
constexpr std::array<std::string_view, 14> kQtOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
    "session", "display", "geometry", "style", "stylesheet", "name", "title"};
// Flags take no value, so they are kept apart from the table above, whose names may use up the
// following argument.
constexpr std::array<std::string_view, 5> kQtFlags = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::optional<int> checkConfigCommandLine(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (const std::optional<int> status = cli::standardOption(arg, "config", kUsage)) return status;
    // One dash or two are treated alike, so "-style" and "--style" both look up "style". A lone
    // "-" gives an empty name, which is in neither table, and is refused as an unknown option.
    const std::size_t dashes = arg.starts_with("--") ? 2 : arg.starts_with("-") ? 1 : 0;
    const std::string_view body = arg.substr(dashes);
    const std::size_t equals = body.find('=');
    const std::string_view name = body.substr(0, equals);
    if (dashes > 0 && among(kQtOptionsWithValue, name)) {
      // In "-platform=xcb" the value is part of the argument. In "-platform xcb" the next argument
      // is skipped unread, so "-title --help" takes "--help" as the title and prints nothing.
      if (equals != std::string_view::npos) continue;
      if (i + 1 >= argc) return cli::usageError("config", std::string(arg) + " needs a value");
      ++i;
      continue;
    }
    // A flag given a value, such as "-sync=1", doesn't match here and is refused as an unknown
    // option.
    if (dashes > 0 && equals == std::string_view::npos && among(kQtFlags, name)) continue;
    if (dashes > 0) return cli::unknownOption("config", arg);
    return cli::usageError("config", cli::seeHelp("unexpected argument '" + cli::printable(arg) + "'"));
  }
  return std::nullopt;
}

}  // namespace lanivox
