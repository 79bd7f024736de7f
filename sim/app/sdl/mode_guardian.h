// A small watcher process that puts the desktop's display mode back however lanesim ends.
//
// SDL restores the mode on a normal exit and on SIGINT or SIGTERM (they become a quit event),
// but not when the process is killed or crashes. The guardian is forked before anything opens
// the display, saves the screen's CRTC configuration, and waits on a pipe whose only write end
// is ours: when it closes, for whatever reason, it restores what it saved (a no-op when the
// mode is already back).
#pragma once

namespace lanivox {

// Best effort: without a display or a fork there is simply no guardian.
void startModeGuardian();

}  // namespace lanivox
