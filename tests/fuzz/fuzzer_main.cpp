// The libFuzzer entry of one target; LANIVOX_FUZZ_ENTRY names its function in fuzz_inputs.h.
#include "tests/fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lanivox::fuzz::LANIVOX_FUZZ_ENTRY(lanivox::fuzz::Bytes(data, size));
  return 0;
}
