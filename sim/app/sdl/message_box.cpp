#include "sim/app/sdl/message_box.h"

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "sim/app/process/child_process.h"
#include "sim/app/process/stop_signals.h"

namespace lanivox {
namespace {

enum class BoxOutcome { kDismissed, kNotShown, kStopped };

BoxOutcome showHere(Uint32 flags, const char* title, const char* text) {
  return SDL_ShowSimpleMessageBox(flags, title, text, nullptr) == 0 ? BoxOutcome::kDismissed : BoxOutcome::kNotShown;
}

BoxOutcome showInOwnProcess(Uint32 flags, const char* title, const char* text) {
  const pid_t pid = forkTiedChild();
  if (pid < 0) return showHere(flags, title, text);
  if (pid == 0) _exit(showHere(flags, title, text) == BoxOutcome::kDismissed ? 0 : 1);
  int status = 0;
  switch (waitForChildOrStop(pid, status)) {
    case ChildEnd::kEnded:
      return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? BoxOutcome::kDismissed : BoxOutcome::kNotShown;
    case ChildEnd::kStopped:
      return BoxOutcome::kStopped;
    case ChildEnd::kWaitFailed:
      break;
  }
  return BoxOutcome::kNotShown;
}

}  // namespace

void showMessage(MessageIcon icon, const char* title, const char* text) {
  if (stopRequested()) return;
  const Uint32 flags = icon == MessageIcon::kError ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  // With the video subsystem up the box would share its connection to the X server, which a
  // forked copy must not touch: then it is shown here.
  const BoxOutcome outcome =
      SDL_WasInit(SDL_INIT_VIDEO) != 0 ? showHere(flags, title, text) : showInOwnProcess(flags, title, text);
  // A box ended by the signal that stops us (Ctrl+C reaches its process too) is no failure.
  if (outcome == BoxOutcome::kNotShown && !stopRequested()) {
    // No display to show it on: the same words, where a user or a script can read them.
    std::fprintf(stderr, "%s: %s\n", title, text);
  }
}

}  // namespace lanivox
