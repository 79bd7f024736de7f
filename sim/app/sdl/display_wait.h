// Waiting for the X server to answer before lanesim connects to it itself.
#pragma once

namespace lanivox {

// Connects to the display from a process of its own, tied to ours, and waits for it to end: true
// once the server has answered (or there is none: the window then fails to open as usual), false
// when SIGINT or SIGTERM came first (the process is ended). A server that takes the connection
// and never answers keeps that process waiting, not lanesim; the mode guardian does the same for
// a run that switches the mode.
bool waitForDisplay();

}  // namespace lanivox
