// Running kovint in a fresh scratch folder, and reading what it prints: the
// fields of its comma-separated table, and the one line of a refusal.
#ifndef TESTS_E2E_KOVINT_RUN_H_
#define TESTS_E2E_KOVINT_RUN_H_

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "program_run.h"

namespace e2e {

inline std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (;;) {
    std::size_t end = text.find(separator, at);
    if (end == std::string::npos) {
      parts.push_back(text.substr(at));
      return parts;
    }
    parts.push_back(text.substr(at, end - at));
    at = end + 1;
  }
}

inline std::string g12(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%.12g", x);
  return text;
}

// Exit status `status`, nothing on standard output, and on standard error
// one line that begins "kovint: " and says something.
inline ::testing::AssertionResult refused(const RunResult& run, int status) {
  const bool one_line = run.err.starts_with("kovint: ") &&
                        run.err.ends_with("\n") &&
                        run.err.find('\n') == run.err.size() - 1 &&
                        run.err.size() > std::string("kovint: \n").size();
  if (run.status == status && run.out.empty() && one_line) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "status " << run.status << ", standard output '" << run.out
         << "', standard error '" << run.err << "'";
}

inline const std::string kKovint = KOVINT_PATH;

// The command line as a trace shows it, each argument quoted.
inline std::string quoted_command(const std::vector<std::string>& arguments) {
  std::string shown = "kovint";
  for (const std::string& a : arguments) shown += " '" + a + "'";
  return shown;
}

inline RunResult kovint(const std::vector<std::string>& arguments) {
  Scratch dir;
  RunOptions options;
  options.arguments = arguments;
  RunResult run = run_program(kKovint, dir, options);
  EXPECT_TRUE(dir.files().empty()) << "kovint left files behind";
  return run;
}

}  // namespace e2e

#endif  // TESTS_E2E_KOVINT_RUN_H_
