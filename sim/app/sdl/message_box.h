// Message boxes with no owner window; standard error when no box can be shown.
#pragma once

#include "sim/app/shell/display_choice.h"

namespace lanivox {

// Blocks until the box is dismissed, or until SIGINT or SIGTERM asks the program to stop: the
// box then goes at once. The box lives in a process of its own that ends with ours, so that a
// stop can end it and a SIGKILL leaves nothing behind. After a stop, no box is shown at all.
void showMessage(MessageIcon icon, const char* title, const char* text);

}  // namespace lanivox
