// Running a built program in a scratch folder and capturing what it does.
#ifndef TESTS_E2E_PROGRAM_RUN_H_
#define TESTS_E2E_PROGRAM_RUN_H_

#include <map>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace e2e {

inline const std::string kKovren = KOVREN_PATH;
inline const std::string kKovret = KOVRET_PATH;

// A fresh temporary folder, removed with everything in it at the end.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::string& path() const { return path_; }
  std::string at(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // Every regular file below the folder with its bytes, by relative name.
  std::map<std::string, std::string> files() const;

 private:
  std::string path_;
};

struct RunOptions {
  std::vector<std::string> arguments;
  std::string input;            // standard input
  bool console_closed = false;  // standard output a pipe nobody reads
  int open_files_limit = 0;     // RLIMIT_NOFILE when not 0
};

struct RunResult {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or 128 + signal number
};

RunResult run_program(const std::string& program, const Scratch& dir,
                      const RunOptions& options = {});

// The bytes of a test data file.
std::string testdata(const std::string& name);

// Equal bytes; on a difference, its offset and the bytes around it, escaped,
// rather than two whole files.
::testing::AssertionResult same_bytes(const std::string& expected,
                                      const std::string& actual);

}  // namespace e2e

#endif  // TESTS_E2E_PROGRAM_RUN_H_
