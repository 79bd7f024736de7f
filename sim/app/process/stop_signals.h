// SIGINT and SIGTERM as a request to stop: a flag any thread may read, and a descriptor that
// becomes readable for good, so that a blocking wait can end on them too.
#pragma once

namespace lanivox {

// Takes SIGINT and SIGTERM from here on. A signal that was ignored at start stays ignored, as
// background jobs and `nohup` leave SIGINT. Call once, on the main thread, before any thread.
void installStopSignals();

// True once either signal has arrived.
bool stopRequested();

// Readable once a stop is requested (never drained); -1 before installStopSignals.
int stopWakeDescriptor();

// In a forked child: the signals back at what they were at start.
void resetStopSignals();

}  // namespace lanivox
