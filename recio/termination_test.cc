/*
 * Checks how a run ends on an in-memory platform. It covers the exact report bytes for each
 * statement, math and case reports, and stop-line handling of a pending console line. It also
 * covers the exit hook writing out and closing every unit, a failure inside the hook, and the exit
 * status of a real process.
 */
#include "recio/termination.h"

#include <gtest/gtest.h>

#include "recio/platform/posix_platform.h"
#include "recio/record_writer.h"
#include "recio/testing/run_fixture.h"
#include "recio/units.h"

namespace recio {
namespace {

using TerminationTest = RunFixture;

TEST_F(TerminationTest, FailureReportBytesForEveryStatement) {
  struct Row {
    Statement statement;
    const char* name;
    const char* message;
    const char* bytes;
  };
  // The rows share one number. OPEN, READ, WRITE and CLOSE put the name in parentheses, and an
  // empty message leaves an empty line. For memory no file name is written.
  const Row rows[] = {
      {Statement::open, "OUT.DAT", "file not found",
       "\r\nrun-time error F6416: OPEN(OUT.DAT)\r\n- file not found\r\n"},
      {Statement::read, "KOVREN.DAT", "end of file encountered",
       "\r\nrun-time error F6416: READ(KOVREN.DAT)\r\n"
       "- end of file encountered\r\n"},
      {Statement::write, "CON", "disk full",
       "\r\nrun-time error F6416: WRITE(CON)\r\n- disk full\r\n"},
      {Statement::close, "A B", "x",
       "\r\nrun-time error F6416: CLOSE(A B)\r\n- x\r\n"},
      {Statement::open, "OUT.DAT", "",
       "\r\nrun-time error F6416: OPEN(OUT.DAT)\r\n\r\n"},
      {Statement::memory, "ignored", "insufficient memory",
       "\r\nrun-time error F6416\r\n- insufficient memory\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bytes);
    // `failure_of` gives each row a fresh platform, so earlier rows' reports stay out of standard
    // error.
    EXPECT_EQ(failure_of([&] {
                fail_run(Failure{"F6416", {row.statement}, row.message},
                         row.statement, row.name);
              }),
              row.bytes);
  }
}

TEST_F(TerminationTest, MathReportHasNoFileName) {
  EXPECT_EQ(run_to_end([] { fail_math(kSqrtDomain); }), 1);
  EXPECT_EQ(platform.stderr_bytes(),
            "\r\nrun-time error M6201: MATH\r\n- sqrt: DOMAIN error\r\n");
}

TEST_F(TerminationTest, StopWithoutConsoleRecordWritesTheStopLineAlone) {
  EXPECT_EQ(run_to_end([] { stop_run(); }), 0);
  // No console record was written, so no line is pending and no CR LF comes before the stop line.
  EXPECT_EQ(platform.stdout_bytes(), "Stop - Program terminated.\r\n");
  EXPECT_EQ(platform.stderr_bytes(), "");
}

TEST_F(TerminationTest, StopAfterConsoleRecordEndsThePendingLineTwice) {
  const Item record[] = {" CASE 1"};
  write_formatted(kConsoleUnit, "(A)", record);
  EXPECT_EQ(run_to_end([] { stop_run(); }), 0);
  // `stop_run` ends the pending CASE 1 line, and the console stays marked pending. The exit hook
  // then adds a second CR LF.
  EXPECT_EQ(platform.stdout_bytes(),
            "CASE 1\r\nStop - Program terminated.\r\n\r\n");
}

TEST_F(TerminationTest, FailureEndsThePendingConsoleLineOnce) {
  const Item record[] = {" CASE 1"};
  write_formatted(kConsoleUnit, "(A)", record);
  EXPECT_EQ(run_to_end([] { fail_math(kDivideByZero); }), 1);
  // `fail_math` writes no stop line, so only the hook ends the pending line.
  EXPECT_EQ(platform.stdout_bytes(), "CASE 1\r\n");
}

TEST_F(TerminationTest, ExitHookWritesOutEveryConnectedUnit) {
  open_unit(6, "OUT.DAT");
  open_unit(7, "OTHER.DAT");
  const Item title[] = {"TITLE"};
  write_formatted(6, "(A)", title);
  write_formatted(7, "(A)", title);
  EXPECT_EQ(run_to_end([] { fail_math(kOverflow); }), 1);
  EXPECT_EQ(platform.file("OUT.DAT"), "TITLE\r\n");
  EXPECT_EQ(platform.file("OTHER.DAT"), "TITLE\r\n");
  // Even after a math failure, the hook writes out each buffer and releases both handles.
  EXPECT_EQ(platform.open_handles(), 0);
}

// A unit whose buffer cannot be written out at the end is reported once,
// with CLOSE, and the hook still closes the others. The run then ends with
// status 1 even though it was stopping: a file has lost its last bytes.
TEST_F(TerminationTest, FailureInsideTheHookIsReportedAndTheHookGoesOn) {
  open_unit(6, "FIRST.DAT");
  open_unit(7, "SECOND.DAT");
  const Item title[] = {"TITLE"};
  write_formatted(6, "(A)", title);
  write_formatted(7, "(A)", title);
  // Only the first file write fails, once. That write is FIRST.DAT's buffer being written out by
  // the hook, so SECOND.DAT still gets its record.
  platform.fail_call(MemoryPlatform::Call::write, 1, Status::disk_full, false);
  EXPECT_EQ(run_to_end([] { stop_run(); }), 1);
  EXPECT_EQ(platform.stderr_bytes(),
            report("F6422", "CLOSE", "FIRST.DAT", "disk full"));
  EXPECT_EQ(platform.file("FIRST.DAT"), "");
  EXPECT_EQ(platform.file("SECOND.DAT"), "TITLE\r\n");
  EXPECT_EQ(platform.open_handles(), 0);
}

TEST_F(TerminationTest, FailCaseWritesTheReasonBetweenLineEnds) {
  open_unit(6, "OUT.DAT");
  const Item title[] = {"TITLE"};
  write_formatted(6, "(A)", title);
  EXPECT_EQ(run_to_end([] { fail_case("case refused: N2 above 12"); }), 1);
  EXPECT_EQ(platform.stderr_bytes(), "\r\ncase refused: N2 above 12\r\n");
  EXPECT_EQ(platform.file("OUT.DAT"), "TITLE\r\n");
}

TEST_F(TerminationTest, DeletingARunReleasesItsHandles) {
  open_unit(5, "IN.DAT");
  open_unit(6, "OUT.DAT");
  EXPECT_EQ(platform.open_handles(), 2);
  // ~Run closes the handles of the units it still holds.
  run.reset();
  EXPECT_EQ(platform.open_handles(), 0);
  // A new run starts from nothing: no unit is connected.
  recio::Run next(platform);
  // The new run's constructor connects the console again as CON.
  EXPECT_EQ(unit_file_name(6), "");
  EXPECT_EQ(unit_file_name(kConsoleUnit), "CON");
}

// The real exit path: the report on standard error and the process status.
TEST(TerminationDeathTest, RealProcessEndsWithTheStatus) {
  // EXPECT_EXIT runs the block in a child process, where `exit_process` really ends it.
  EXPECT_EXIT(
      {
        PosixPlatform real(0, nullptr);
        recio::Run posix_run(real);
        fail_run(kEndOfFileEncountered, Statement::read, "KOVREN.DAT");
      },
      ::testing::ExitedWithCode(1),
      "run-time error F6501: READ\\(KOVREN.DAT\\)");
  EXPECT_EXIT(
      {
        PosixPlatform real(0, nullptr);
        recio::Run posix_run(real);
        stop_run();
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace recio
