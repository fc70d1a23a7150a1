// Runs a fuzz target over saved inputs without libFuzzer, so that the corpus
// of every target runs as an ordinary test, with any compiler and under the
// sanitizers of the build. Each argument is an input file, or a folder whose
// files (not those of its subfolders) are all run, in name order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputs_of(const fs::path& argument) {
  std::vector<fs::path> inputs;
  if (!fs::is_directory(argument)) return {argument};
  for (const auto& entry : fs::directory_iterator(argument)) {
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

bool run_input(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                          std::istreambuf_iterator<char>());
  // A copy of exactly the input's size, so that the address sanitizer sees
  // any read past its end, as under libFuzzer.
  std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
  std::printf("%s\n", path.c_str());
  std::fflush(stdout);
  LLVMFuzzerTestOneInput(data.data(), data.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int run = 0;
  for (int i = 1; i < argc; ++i) {
    for (const fs::path& input : inputs_of(argv[i])) {
      if (!run_input(input)) return 1;
      ++run;
    }
  }
  // A target whose check fails aborts the process before this line.
  std::printf("replayed %d inputs\n", run);
  return run == 0 ? 1 : 0;
}
