// lanesim's exit statuses: 0 for every quit the player asks for, distinct codes for failures.
#pragma once

namespace lanivox {

inline constexpr int kExitOk = 0;
// Standard output lost what was written to it (--help, --version, the --stats figures).
inline constexpr int kExitOutputFailed = 1;
inline constexpr int kExitModelLoadFailed = 2;
inline constexpr int kExitConfigWaitFailed = 3;
inline constexpr int kExitWindowFailed = 4;
// --game-log names a file that cannot be opened for appending: a bad command line, as for the
// options.
inline constexpr int kExitGameLogFailed = 2;
inline constexpr int kExitAlreadyRunning = 5;  // another lanesim holds this display
inline constexpr int kExitDisplayLost = 6;     // the connection to the X server broke
inline constexpr int kExitFolderFailed = 7;   // --user-folder could not be made or entered

}  // namespace lanivox
