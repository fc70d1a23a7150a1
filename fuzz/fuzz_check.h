// The properties that a fuzz target checks on each input. A property that
// does not hold aborts the process with a message, so that libFuzzer keeps
// the input as a finding and a replay of it fails as a test.
#ifndef FUZZ_FUZZ_CHECK_H_
#define FUZZ_FUZZ_CHECK_H_

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

// `detail` is printed with its bytes escaped, so that a report with control
// characters stays readable.
inline void check(bool holds, std::string_view property,
                  std::string_view detail = {}) {
  if (holds) return;
  std::fprintf(stderr, "\nfuzz check failed: %.*s\n",
               static_cast<int>(property.size()), property.data());
  for (char byte : detail.substr(0, 2000)) {
    auto c = static_cast<unsigned char>(byte);
    if (c >= 32 && c < 127 && c != '\\') {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02x", c);
    }
  }
  std::fputc('\n', stderr);
  std::abort();
}

}  // namespace fuzz

#endif  // FUZZ_FUZZ_CHECK_H_
