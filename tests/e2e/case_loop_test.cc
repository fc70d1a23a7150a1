// The control-file loop of both programs, run end to end: console records,
// the stop message, failure reports and the files left behind.
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "case_text.h"
#include "gtest/gtest.h"
#include "program_run.h"

namespace e2e {
namespace {

// What the console shows of one case, the title's first character taken as
// line control: CR LF before it when a line is pending.
std::string console_of_case(const std::string& title, const std::string& fname,
                            const std::string& echo, bool pending,
                            const std::string& wait) {
  return (pending ? "\r\n" : "") + padded(title, 80).substr(1) + " STORED IN " +
         padded(fname, 40) + "\r\n" + echo + "\r\n" + wait;
}

const std::string kWaitKovren = "     WAIT: 15MN / SPECTRUM ";
const std::string kWaitKovret = "     WAIT: 5MN / SPECTRUM ";

// The table of a case with no attenuation (STS = STC = 0, R1 = 1.0,
// R2 = 2.0, TET0 = 10.0): every ratio of kovren is 1.0; kovret's running sum
// rounds to a few units in the last place above 1.0. Its tables were made by
// a separate plain evaluation of the formulas.
struct ProgramCase {
  std::string program;
  std::string control;
  std::string wait;
  std::string table1;  // that case as the first of a run
  std::string table2;  // then R1 = 0.5, R2 = 1.5, TET0 = -3.0
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const ProgramCase& row, std::ostream* os) { *os << row.control; }

class BothPrograms : public ::testing::TestWithParam<ProgramCase> {};

INSTANTIATE_TEST_SUITE_P(
    , BothPrograms,
    ::testing::Values(ProgramCase{kKovren, "KOVREN.DAT", kWaitKovren,
                                  table_of_ones(), table_of_ones()},
                      ProgramCase{kKovret, "KOVRET.DAT", kWaitKovret,
                                  testdata("kovret_no_attenuation_1.txt"),
                                  testdata("kovret_no_attenuation_2.txt")}),
    [](const auto& info) { return info.param.control.substr(0, 6); });

// An empty control file, and a missing one, which is created empty: the run
// stops at once and leaves nothing but the empty control file.
TEST_P(BothPrograms, NoCaseStopsAtOnce) {
  for (bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "missing" : "empty");
    Scratch dir;
    if (!missing) dir.write(GetParam().control, "");
    RunResult run = run_program(GetParam().program, dir);
    EXPECT_EQ(run.out, kStopLine);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(dir.files(),
              (std::map<std::string, std::string>{{GetParam().control, ""}}));
  }
}

TEST_P(BothPrograms, TwoCompleteCasesWithTheirConsoleRecords) {
  Scratch dir;
  dir.write(GetParam().control,
            "OUT1.TXT\r\nFIRST CASE\r\ncomment\r\n1.0 2.0 0.0 0.0 10.0\r\n"
            "  OUT2.TXT  \n0SECOND\n\n.5,\n1.5 0 0 -3\n");
  RunResult run = run_program(GetParam().program, dir);
  bool kovren = GetParam().program == kKovren;
  std::string echo1 = kovren ? "R1= 1.0000  R2= 2.0000  DELTA=  .1000  STS=  "
                               ".0000  STC=  .0000  TET0=10.0000"
                             : "R1= 1.0000  R2= 2.0000  DELTA=  .1333  STS=  "
                               ".0000  STC=  .0000  TET0=10.0000";
  std::string echo2 =
      "R1=  .5000  R2= 1.5000  DELTA=  .1000  STS=  .0000  STC=  .0000  "
      "TET0=-3.0000";
  // A title beginning with 0 asks for an empty line before the record.
  std::string second = "\r\n\r\n" + padded("0SECOND", 80).substr(1) +
                       " STORED IN " + padded("  OUT2.TXT", 40) + "\r\n" +
                       echo2 + "\r\n" + GetParam().wait;
  EXPECT_TRUE(same_bytes(
      console_of_case("FIRST CASE", "OUT1.TXT", echo1, false, GetParam().wait) +
          second + "\r\n" + kStopLine + "\r\n",
      run.out));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(same_bytes(padded("FIRST CASE", 80) + "\r\n" + GetParam().table1,
                         dir.read("OUT1.TXT")));
  EXPECT_TRUE(same_bytes(padded("0SECOND", 80) + "\r\n" + GetParam().table2,
                         dir.read("OUT2.TXT")));
}

TEST_P(BothPrograms, CaseCutShortAfterItsFileNameKeepsTheOldFile) {
  Scratch dir;
  dir.write(GetParam().control, "OUT1.TXT\nONE\nc\n1 2 0 0 10\nOUT2.TXT\n");
  dir.write("OUT2.TXT", "old contents\n");
  RunResult run = run_program(GetParam().program, dir);
  EXPECT_EQ(run.err, "\r\nrun-time error F6501: READ(" + GetParam().control +
                         ")\r\n- end of file encountered\r\n");
  EXPECT_EQ(run.status, 1);
  // The open console line of the previous case is closed by the exit hook.
  EXPECT_TRUE(run.out.ends_with(GetParam().wait + "\r\n")) << run.out;
  EXPECT_EQ(dir.read("OUT2.TXT"), "old contents\n");
  EXPECT_EQ(dir.read("OUT1.TXT").size(), 82u + 80u * 82u);
}

TEST_P(BothPrograms, NewOutputFileOfACaseCutShortIsLeftEmpty) {
  Scratch dir;
  dir.write(GetParam().control, "NEW.TXT");
  RunResult run = run_program(GetParam().program, dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(dir.exists("NEW.TXT"));
  EXPECT_EQ(dir.read("NEW.TXT"), "");
}

struct FailureRow {
  std::string name;
  std::string parameters;
  std::string report;
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const FailureRow& row, std::ostream* os) { *os << row.name; }

class SetUpFailures : public ::testing::TestWithParam<FailureRow> {};

// DELTA = 0 divides by zero in the set-up; with R1 = 0 as well the quotient
// is 0/0. The output file keeps its title, written out by the exit hook.
INSTANTIATE_TEST_SUITE_P(
    , SetUpFailures,
    ::testing::Values(FailureRow{"DeltaZero", "1.0 1.0 0.1 0.1 10.0",
                                 "\r\nrun-time error M6103: MATH\r\n"
                                 "- floating-point error: divide by zero\r\n"},
                      FailureRow{"BothRadiiZero", "0 0 0.1 0.1 10.0",
                                 "\r\nrun-time error M6101: MATH\r\n"
                                 "- floating-point error: invalid\r\n"}),
    [](const auto& info) { return info.param.name; });

TEST_P(SetUpFailures, KovrenReportsAndKeepsTheTitle) {
  Scratch dir;
  dir.write("KOVREN.DAT", "OUT.TXT\nTITLE\nc\n" + GetParam().parameters + "\n");
  RunResult run = run_program(kKovren, dir);
  EXPECT_EQ(run.err, GetParam().report);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.ends_with(kWaitKovren + "\r\n"));
  EXPECT_TRUE(same_bytes(padded("TITLE", 80) + "\r\n", dir.read("OUT.TXT")));
}

TEST_P(BothPrograms, ControlFileThatIsADirectory) {
  Scratch dir;
  mkdir(dir.at(GetParam().control).c_str(), 0755);
  RunResult run = run_program(GetParam().program, dir);
  EXPECT_TRUE(run.err.starts_with("\r\nrun-time error F6414: OPEN(" +
                                  GetParam().control + ")\r\n- "))
      << run.err;
  EXPECT_TRUE(run.err.ends_with("\r\n"));
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 1);
}

// Permission bits do not stop root; the fallback to read-only access itself
// is covered with the in-memory platform.
TEST_P(BothPrograms, ReadOnlyControlFileIsReadNormally) {
  Scratch dir;
  dir.write(GetParam().control, "OUT.TXT\nT\nc\n1 2 0 0 10\n");
  chmod(dir.at(GetParam().control).c_str(), 0444);
  RunResult run = run_program(GetParam().program, dir);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(same_bytes(padded("T", 80) + "\r\n" + GetParam().table1,
                         dir.read("OUT.TXT")));
}

TEST_P(BothPrograms, OutputFileInAMissingFolder) {
  Scratch dir;
  dir.write(GetParam().control, "  NOWHERE/OUT.TXT \nT\nc\n1 2 0 0 10\n");
  RunResult run = run_program(GetParam().program, dir);
  EXPECT_TRUE(run.err.starts_with(
      "\r\nrun-time error F6416: OPEN(NOWHERE/OUT.TXT)\r\n- "))
      << run.err;
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
}

TEST_P(BothPrograms, LongerOutputFileIsCutToTheNewOutput) {
  Scratch dir;
  dir.write(GetParam().control, "OUT.TXT\nT\nc\n1 2 0 0 10\n");
  dir.write("OUT.TXT", std::string(20000, 'x'));
  RunResult run = run_program(GetParam().program, dir);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(same_bytes(padded("T", 80) + "\r\n" + GetParam().table1,
                         dir.read("OUT.TXT")));
}

TEST_P(BothPrograms, TwoCasesNamingTheSameFileKeepTheLater) {
  Scratch dir;
  dir.write(GetParam().control,
            "OUT.TXT\nFIRST\nc\n1 2 0 0 10\nOUT.TXT\nSECOND\nc\n1 2 0 0 10\n");
  RunResult run = run_program(GetParam().program, dir);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(same_bytes(padded("SECOND", 80) + "\r\n" + GetParam().table1,
                         dir.read("OUT.TXT")));
}

// A control file whose first read fails (the memory of the process itself,
// which cannot be read at offset 0) is a read failure, not the end of the
// control file: the run must not pass for a success.
TEST_P(BothPrograms, FailedReadOfTheFirstRecordIsReported) {
  Scratch dir;
  ASSERT_EQ(symlink("/proc/self/mem", dir.at(GetParam().control).c_str()), 0);
  RunResult run = run_program(GetParam().program, dir);
  EXPECT_EQ(run.err, "\r\nrun-time error F6500: READ(" + GetParam().control +
                         ")\r\n- error reading file\r\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace e2e
