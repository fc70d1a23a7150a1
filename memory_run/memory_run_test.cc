// Whole runs in memory: the bytes of the real program, a file that opens
// only read-only, the case limit and the floating-point environment.
#include "memory_run/memory_run.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdio>
#include <string>
#include <vector>

#include "recio/memory/memory_platform.h"

namespace memory_run {
namespace {

constexpr int kAnyNumberOfCases = 100;

const std::string kRingCase =
    "RING1.TXT\nRING R1=1 R2=2 STS=0.5 STC=0.1 FROM 10 DEGREES\ncomment\n"
    "1.0 2.0 0.5 0.1 10.0\n";

// The bytes the real program gives for this case: its console and the start
// of its table.
TEST(MemoryRun, GivesTheBytesOfTheProgram) {
  recio::MemoryPlatform platform;
  platform.add_file("KOVREN.DAT", kRingCase);
  RunOutcome outcome =
      run_program(ProgramName::kovren, platform, kAnyNumberOfCases);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_TRUE(platform.stdout_bytes().ends_with(
      "R1= 1.0000  R2= 2.0000  DELTA=  .1000  STS=  .5000  STC=  .1000  "
      "TET0=10.0000\r\n     WAIT: 15MN / SPECTRUM \r\n"
      "Stop - Program terminated.\r\n\r\n"));
  const std::string& table = platform.file("RING1.TXT");
  EXPECT_EQ(table.size(), 81u * 82u);
  EXPECT_EQ(table.substr(82, 82),
            " .75190690 .75192790 .75194890 .75196980 .75199080 .75201180 "
            ".75206240 .75211300\r\n");
  EXPECT_EQ(platform.stderr_bytes(), "");
}

// A file that only opens read-only (as one without write permission does for
// a user who is not root) fails at its first write, the title, and keeps its
// bytes; the case before it is complete.
TEST(MemoryRun, OutputFileThatOpensOnlyReadOnly) {
  recio::MemoryPlatform platform;
  platform.add_file("KOVREN.DAT",
                    kRingCase + "LOCKED.TXT\nTWO\ncomment\n1 2 0 0 10\n");
  platform.add_file("LOCKED.TXT", "old contents\n", true);
  RunOutcome outcome =
      run_program(ProgramName::kovren, platform, kAnyNumberOfCases);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(
      platform.stderr_bytes(),
      "\r\nrun-time error F6421: WRITE(LOCKED.TXT)\r\n- access denied\r\n");
  EXPECT_EQ(platform.file("LOCKED.TXT"), "old contents\n");
  EXPECT_EQ(platform.file("RING1.TXT").size(), 81u * 82u);
  EXPECT_EQ(platform.open_handles(), 0);
}

// The run is given up when the case after the limit reaches its angle loop;
// its files are released, and what its buffers held is not written.
TEST(MemoryRun, CaseLimitGivesUpTheRunAndReleasesItsFiles) {
  recio::MemoryPlatform platform;
  platform.add_file("KOVRET.DAT",
                    kRingCase + "TWO.TXT\nTWO\ncomment\n1 2 0 0 10\n");
  RunOutcome outcome = run_program(ProgramName::kovret, platform, 1);
  EXPECT_FALSE(outcome.ended());
  EXPECT_EQ(platform.file("RING1.TXT").size(), 81u * 82u);
  EXPECT_EQ(platform.file("TWO.TXT"), "");
  EXPECT_EQ(platform.open_handles(), 0);
}

// A run sets the rounding of the programs, whatever the caller left.
TEST(MemoryRun, RunStartsRoundingToNearest) {
  recio::MemoryPlatform platform;
  std::fesetround(FE_UPWARD);
  run_program(ProgramName::kovren, platform, kAnyNumberOfCases);
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

class CaseCopies final : public driver::CaseObserver {
 public:
  void case_written(const driver::CaseState& c) override { cases.push_back(c); }
  std::vector<driver::CaseState> cases;
};

// The observer sees each case written in full, with the table as the floats
// whose fields the file holds, and the run writes the same bytes with it as
// without it. The second case fails in its angle loop and is not seen.
TEST(MemoryRun, ObserverSeesEachCaseWrittenAndChangesNoByte) {
  const std::string control =
      kRingCase + "FAILS.TXT\nFAILS\ncomment\n0.13 1.13 0.5 0.1 10.0\n";
  recio::MemoryPlatform plain, observed;
  plain.add_file("KOVREN.DAT", control);
  observed.add_file("KOVREN.DAT", control);
  CaseCopies copies;
  EXPECT_EQ(run_program(ProgramName::kovren, plain, kAnyNumberOfCases).status,
            1);
  EXPECT_EQ(
      run_program(ProgramName::kovren, observed, kAnyNumberOfCases, &copies)
          .status,
      1);
  EXPECT_EQ(observed.stdout_bytes(), plain.stdout_bytes());
  EXPECT_EQ(observed.stderr_bytes(), plain.stderr_bytes());
  EXPECT_EQ(observed.file("RING1.TXT"), plain.file("RING1.TXT"));
  EXPECT_EQ(observed.file("FAILS.TXT"), plain.file("FAILS.TXT"));

  ASSERT_EQ(copies.cases.size(), 1u);
  const driver::CaseState& c = copies.cases[0];
  EXPECT_EQ(std::string(c.FNAME.data(), 9), "RING1.TXT");
  EXPECT_EQ(c.R2, 2.0f);
  // The file's first record of values from the floats the observer saw:
  // values between 0.1 and 1 show seven significant digits in F10.8, then 0.
  std::string fields;
  for (int m = 0; m < 8; ++m) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7f", double{c.OUT[m]});
    fields += std::string(" ") + (text + 1) + "0";
  }
  EXPECT_EQ(fields + "\r\n", plain.file("RING1.TXT").substr(82, 82));
  // Every fifth table value is a ratio at a whole grid angle.
  EXPECT_EQ(c.OUT[5], c.RAT[1]);
}

}  // namespace
}  // namespace memory_run
