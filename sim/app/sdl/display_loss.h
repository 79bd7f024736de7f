// The connection to the X server breaking (the server ended or was killed) while lanesim runs.
#pragma once

namespace lanivox {

// From here on, a broken connection ends lanesim at once with kExitDisplayLost, saying so on
// standard error. There is nothing left to restore on a display that is gone.
void endOnLostDisplay();

}  // namespace lanivox
