// One entry per parser of outside input. Each takes any bytes, runs them through its parser and
// checks what the parser promises of what it accepts; a broken promise aborts. The libFuzzer
// targets and the regression test of kept crash inputs call the same entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace lanivox::fuzz {

using Bytes = std::span<const std::uint8_t>;

void ms3dInput(Bytes bytes);
void bmpInput(Bytes bytes);
void ktzCfgInput(Bytes bytes);
void replayScriptInput(Bytes bytes);

// Aborts with `what` on stderr; a crash libFuzzer keeps, a failure the regression test sees.
[[noreturn]] void broken(const char* what);

}  // namespace lanivox::fuzz
