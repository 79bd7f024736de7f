// A small watcher process that puts the desktop's display mode back however lanesim ends.
//
// lanesim restores the mode itself on a normal exit and on SIGINT or SIGTERM, but cannot when
// it is killed or crashes. The guardian is forked before anything opens the display, saves the
// screen's CRTC configuration, and waits on a pipe whose only write end is ours: when it
// closes, for whatever reason, it restores what it saved (a no-op when the mode is already
// back).
//
// It also keeps the display to one lanesim at a time: a second one would take the first's
// mode for the desktop's and leave it behind. The guardian holds the display from before the
// mode is saved until after it is restored.
#pragma once

namespace lanivox {

enum class GuardianStart {
  kGuarding,  // the guardian has saved the mode; or, without a display or a fork, there is none
  kTaken,     // another lanesim holds the display (said on standard error); nothing was touched
  kStopped,   // SIGINT or SIGTERM came first; the guardian ends with us, having saved nothing
};

// Blocks until the guardian has saved the mode, or until a stop is requested (a display that
// does not answer keeps the guardian waiting, never lanesim). Best effort: without a display or a
// fork there is simply no guardian.
GuardianStart startModeGuardian();

}  // namespace lanivox
