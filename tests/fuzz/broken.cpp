/*
 * Writes the message to unbuffered stderr first, because abort need not flush streams.
 */
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz_inputs.h"

namespace lanivox::fuzz {

void broken(const char* what) {
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}

}  // namespace lanivox::fuzz
