/*
 * Probes the X server from a forked child, so that a silent server blocks only the child.
 */
#include "sim/app/sdl/display_wait.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include "sim/app/process/child_process.h"

namespace lanivox {
namespace {

int endQuietly(Display*) { _exit(0); }

}  // namespace

bool waitForDisplay() {
  const pid_t pid = forkTiedChild();
  if (pid < 0) return true;
  if (pid == 0) {
    XSetIOErrorHandler(endQuietly);
    if (Display* display = XOpenDisplay(nullptr)) XCloseDisplay(display);
    // _exit skips the exit handlers and unflushed stdio buffers copied from the parent.
    _exit(0);
  }
  int status = 0;
  // A failed wait also gives true; only a stop request holds the caller back.
  return waitForChildOrStop(pid, status) != ChildEnd::kStopped;
}

}  // namespace lanivox
