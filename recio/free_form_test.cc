#include "recio/free_form.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "recio/memory_platform.h"
#include "recio/record_reader.h"
#include "recio/run.h"
#include "recio/units.h"

namespace recio {
namespace {

using Five = std::array<float, 5>;

// A run on an in-memory platform with unit 5 connected to KOVREN.DAT.
struct ControlFileRun {
  explicit ControlFileRun(const std::string& contents) {
    platform.add_file("KOVREN.DAT", contents);
    open_unit(5, "KOVREN.DAT");
  }

  void read_five() {
    float* targets[] = {&five[0], &five[1], &five[2], &five[3], &five[4]};
    read_reals(5, targets);
  }

  // The exit status of a read_five that ends the run.
  int status_of_failed_read() {
    try {
      read_five();
    } catch (const RunEnded& ended) {
      return ended.status;
    }
    ADD_FAILURE() << "the run did not end";
    return -1;
  }

  MemoryPlatform platform;
  Run run{platform};
  Five five = {91, 92, 93, 94, 95};
};

std::string ReadReport(std::string_view number, std::string_view message) {
  return "\r\nrun-time error " + std::string(number) +
         ": READ(KOVREN.DAT)\r\n- " + std::string(message) + "\r\n";
}

// A value split between two 1024-byte blocks of the unit's buffer, and the
// next record read as text afterwards.
TEST(ReadReals, ValueAcrossBufferBlocks) {
  ControlFileRun r(std::string(1022, ' ') + "1.25 2\r\n3 4 5 6\r\nTITLE\r\n");
  r.read_five();
  EXPECT_EQ(r.five, (Five{1.25f, 2, 3, 4, 5}));
  char field[5];
  ASSERT_EQ(read_text(5, field, 5, false), EndStatus::read);
  EXPECT_EQ(std::string(field, 5), "TITLE");
}

TEST(ReadReals, FailureEndsTheRunWithAReadReport) {
  struct Row {
    const char* input;
    const char* number;
    const char* message;
  };
  const Row rows[] = {
      {"1 2 3 4 1.0Q0\n", "F6103", "invalid REAL"},
      {"1 2 3\n", "F6501", "end of file encountered"},
      {"1 2 3 4 (1.0)\n", "F6504", "invalid string in list-directed input"},
      {"0*5 1 2 3 4 5\n", "F6502", "zero repetition factor"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    ControlFileRun r(row.input);
    EXPECT_EQ(r.status_of_failed_read(), 1);
    EXPECT_EQ(r.platform.stderr_bytes(), ReadReport(row.number, row.message));
  }
}

TEST(ReadReals, RefusedSystemReadIsAReadFailure) {
  ControlFileRun r("1 2 3 4 5\n");
  r.platform.fail_call(MemoryPlatform::Call::read, 1, Status::io_error, true);
  EXPECT_EQ(r.status_of_failed_read(), 1);
  EXPECT_EQ(r.platform.stderr_bytes(), ReadReport("F6500", "file read error"));
}

}  // namespace
}  // namespace recio
