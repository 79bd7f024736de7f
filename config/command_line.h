// config's command line, checked before Qt starts (so that --help needs no display): --help and
// --version, and the options Qt's application object itself takes (-platform, -display, -style
// and the like), which are left for it. Anything else is a bad command line.
#pragma once

#include <optional>

namespace lanivox {

// The exit status when the program ends here (help or version printed: 0; a bad command line,
// one line on standard error: 2), or nothing to go on.
std::optional<int> checkConfigCommandLine(int argc, const char* const* argv);

}  // namespace lanivox
