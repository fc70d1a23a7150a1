// Whole runs in memory, as the fuzz targets and the fault sweep make them,
// and the checks they apply to every run.
#include "fuzz/memory_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/run_checks.h"
#include "recio/memory_platform.h"

namespace fuzz {
namespace {

constexpr int kAnyNumberOfCases = 100;

std::string record80(const std::string& text) {
  return text + std::string(80 - text.size(), ' ') + "\r\n";
}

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
  EXPECT_EQ(ending_problem(outcome.status, platform.stdout_bytes(),
                           platform.stderr_bytes()),
            "");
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
  EXPECT_EQ(platform.stderr_bytes(),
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

TEST(RunChecks, TellWellFormedEndsFromOthers) {
  const std::string stop = "Stop - Program terminated.\r\n";
  const std::string eof =
      "\r\nrun-time error F6501: READ(KOVREN.DAT)\r\n- end of file "
      "encountered\r\n";
  struct Row {
    const char* what;
    int status;
    std::string out, err;
    bool well_formed;
  };
  const Row rows[] = {
      {"empty control file", 0, stop, "", true},
      {"after a case", 0, "x\r\nWAIT \r\n" + stop + "\r\n", "", true},
      {"stop line without the hook's line end", 0, "x\r\n" + stop, "", false},
      {"status 0 with a report", 0, stop, eof, false},
      {"a table on standard error", 0, stop, " .5000\r\n .5000", true},
      {"a read report", 1, "x\r\n", eof, true},
      {"a table on standard error, then a report", 1, "", "\r\n .50" + eof,
       true},
      {"a console line left open", 1, "x", eof, false},
      {"the question for a name left open", 1, "UNIT 6? ",
       "\r\nrun-time error F6501: OPEN()\r\n- end of file encountered\r\n",
       true},
      {"a math report", 1, "",
       "\r\nrun-time error M6201: MATH\r\n- sqrt: DOMAIN error\r\n", true},
      {"two reports, the second from the exit hook", 1, "",
       eof + "\r\nrun-time error F6422: CLOSE(OUT.TXT)\r\n- disk full\r\n",
       true},
      {"an empty message", 1, "", "\r\nrun-time error F6422: WRITE(A)\r\n\r\n",
       true},
      {"a refused case", 1, "",
       "\r\ncase stored in \"A\" refused: too many bins\r\n", true},
      {"a number of another statement", 1, "",
       "\r\nrun-time error F6501: WRITE(A)\r\n- disk full\r\n", false},
      {"no \"- \" before the message", 1, "",
       "\r\nrun-time error F6501: READ(A)\r\nend of file\r\n", false},
      {"a lone LF", 1, "",
       "\r\nrun-time error F6501: READ(A)\r\n- end of file\n", false},
      {"no report", 1, "", "", false},
      {"a crash", 134, "", "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(ending_problem(row.status, row.out, row.err).empty(),
              row.well_formed);
  }
}

TEST(RunChecks, OutputFilesHoldWholeRecords) {
  EXPECT_EQ(records_problem(""), "");
  EXPECT_EQ(records_problem(record80("T") + record80("")), "");
  EXPECT_NE(records_problem(record80("T").substr(1)), "");
  EXPECT_NE(records_problem(std::string(80, 'x') + "\n\r"), "");
}

}  // namespace
}  // namespace fuzz
