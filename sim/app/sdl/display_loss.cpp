#include "sim/app/sdl/display_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include "sim/app/sdl/exit_codes.h"

namespace lanivox {
namespace {

// Xlib ends the process when this returns, with exit(1) and the other threads still running:
// it must not return.
int onLostDisplay(Display*) {
  static const char kMessage[] = "lanesim: the connection to the X server was lost\n";
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  _exit(kExitDisplayLost);
}

}  // namespace

void endOnLostDisplay() { XSetIOErrorHandler(onLostDisplay); }

}  // namespace lanivox
