// Standard input, output and error as a program may rely on them, however it was started.
#pragma once

namespace lanivox {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed (as launchers and detaching
// wrappers leave them), so that no descriptor opened later lands there and is taken for one of
// them; and makes a write to a pipe with no reader fail with EPIPE instead of ending the
// process with SIGPIPE. Call it first, before anything opens a descriptor.
void secureStandardStreams();

}  // namespace lanivox
