/*
 * Tests read_reals on an in-memory platform with unit 5 open on a file. One test reads a value
 * split across buffer blocks and then the next record, one checks that each bad or short input
 * ends the run with status 1 and its READ report, and one checks the same for a refused system
 * read.
 */
#include "recio/free_form.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "recio/record_reader.h"
#include "recio/testing/run_fixture.h"
#include "recio/units.h"

namespace recio {
namespace {

using Five = std::array<float, 5>;

// A run on an in-memory platform with unit 5 connected to KOVREN.DAT.
class ReadRealsTest : public RunFixture {
 protected:
  void open_control_file(const std::string& contents) {
    platform.add_file("KOVREN.DAT", contents);
    open_unit(5, "KOVREN.DAT");
  }

  void read_five() {
    float* targets[] = {&five[0], &five[1], &five[2], &five[3], &five[4]};
    read_reals(5, targets);
  }

  // The values 91 to 95 are not numbers in any input, so a target that the input leaves unset
  // still shows its old value.
  Five five = {91, 92, 93, 94, 95};
};

// A value split between two 1024-byte blocks of the unit's buffer, and the
// next record read as text afterwards.
TEST_F(ReadRealsTest, ValueAcrossBufferBlocks) {
  // The 1022 spaces put "1." at the last two bytes of the first block and "25" at the start of the
  // next. The first record gives only 1.25 and 2, the second gives 3, 4 and 5, and its 6 is
  // dropped, so the following record read as text is TITLE.
  open_control_file(std::string(1022, ' ') + "1.25 2\r\n3 4 5 6\r\nTITLE\r\n");
  read_five();
  EXPECT_EQ(five, (Five{1.25f, 2, 3, 4, 5}));
  char field[5];
  ASSERT_EQ(read_text(5, field, 5, false), EndStatus::read);
  EXPECT_EQ(std::string(field, 5), "TITLE");
}

TEST_F(ReadRealsTest, FailureEndsTheRunWithAReadReport) {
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
    run.reset();
    // Each row gets a platform and run of its own, so the report compared is only that row's.
    MemoryPlatform fresh;
    fresh.add_file("KOVREN.DAT", row.input);
    recio::Run fresh_run(fresh);
    open_unit(5, "KOVREN.DAT");
    EXPECT_EQ(run_to_end([&] { read_five(); }), 1);
    EXPECT_EQ(fresh.stderr_bytes(),
              report(row.number, "READ", "KOVREN.DAT", row.message));
  }
}

TEST_F(ReadRealsTest, RefusedSystemReadIsAReadFailure) {
  open_control_file("1 2 3 4 5\n");
  // Every read call from the first on returns io_error, so the first buffer refill is refused and
  // the reader sees a failed read, not the end of the data.
  platform.fail_call(MemoryPlatform::Call::read, 1, Status::io_error, true);
  EXPECT_EQ(run_to_end([&] { read_five(); }), 1);
  EXPECT_EQ(platform.stderr_bytes(),
            report("F6500", "READ", "KOVREN.DAT", "error reading file"));
}

}  // namespace
}  // namespace recio
