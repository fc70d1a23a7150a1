// kovret on an arbitrary control file, run in memory: see program_fuzz.h.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/program_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  fuzz::fuzz_program(memory_run::ProgramName::kovret,
                     {reinterpret_cast<const char*>(data), size});
  return 0;
}
