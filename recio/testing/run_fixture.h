// The fixture of the tests of the record layer and of what fails through it
// (numeric/): each test runs on a fresh in-memory platform (recio/memory/),
// with helpers for a run that ends and the bytes of its reports.
#ifndef RECIO_TESTING_RUN_FIXTURE_H_
#define RECIO_TESTING_RUN_FIXTURE_H_

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "recio/memory/memory_platform.h"
#include "recio/run.h"

namespace recio {

class RunFixture : public ::testing::Test {
 protected:
  // Runs `body`, which must end the run, and returns its exit status.
  template <class Body>
  int run_to_end(Body body) {
    try {
      body();
    } catch (const RunEnded& ended) {
      return ended.status;
    }
    ADD_FAILURE() << "the run did not end";
    return -1;
  }

  // The report bytes of a failure that names a file.
  static std::string report(std::string_view number, std::string_view text,
                            std::string_view name, std::string_view message) {
    return "\r\nrun-time error " + std::string(number) + ": " +
           std::string(text) + "(" + std::string(name) + ")\r\n- " +
           std::string(message) + "\r\n";
  }

  // The standard error of a fresh run that `body` ends with status 1.
  std::string failure_of(const std::function<void()>& body) {
    run.reset();
    MemoryPlatform fresh;
    recio::Run fresh_run(fresh);
    EXPECT_EQ(run_to_end(body), 1);
    return fresh.stderr_bytes();
  }

  static std::string math_report(std::string_view number,
                                 std::string_view message) {
    return "\r\nrun-time error " + std::string(number) + ": MATH\r\n- " +
           std::string(message) + "\r\n";
  }

  MemoryPlatform platform;
  std::unique_ptr<recio::Run> run = std::make_unique<recio::Run>(platform);
};

}  // namespace recio

#endif  // RECIO_TESTING_RUN_FIXTURE_H_
