// Control files that no one would write on purpose, run end to end through
// kovren: files that end in the middle of a record, a number or a repeat
// count; lines of megabytes; NUL bytes, byte 26 and tabs. Each row gives
// the exact exit status, standard error and every file left behind.
#include <map>
#include <string>

#include "case_text.h"
#include "gtest/gtest.h"
#include "program_run.h"

namespace e2e {
namespace {

using namespace std::string_literals;
using Files = std::map<std::string, std::string>;

const std::string kControl = "KOVREN.DAT";
const std::string kCase = "OUT.TXT\nTITLE\ncomment\n";
const std::string kMegabytes(4 << 20, '1');

std::string read_report(const std::string& number, const std::string& message) {
  return file_report(number, "READ", kControl, message);
}

const std::string kEnd = read_report("F6501", "end of file encountered");
const std::string kInvalidReal = read_report("F6103", "invalid REAL");

struct Row {
  std::string name;
  std::string control;
  int status;
  std::string err;
  Files files;  // besides the control file
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class HostileControlFile : public ::testing::TestWithParam<Row> {};

TEST_P(HostileControlFile, EndsAsItShould) {
  const Row& row = GetParam();
  Scratch dir;
  dir.write(kControl, row.control);
  RunResult run = run_program(kKovren, dir);
  EXPECT_EQ(run.status, row.status);
  EXPECT_TRUE(same_bytes(row.err, run.err));
  if (row.status == 0) {
    EXPECT_TRUE(run.out.ends_with(kStopLine + "\r\n"));
  }
  Files files = dir.files();
  EXPECT_TRUE(same_bytes(row.control, files[kControl]));
  files.erase(kControl);
  ASSERT_EQ(files.size(), row.files.size());
  for (const auto& [name, bytes] : row.files) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(same_bytes(bytes, files[name]));
  }
}

const std::string kComplete = record80("TITLE") + table_of_ones();
const std::string kTitleOnly = record80("TITLE");

// The data end inside a record, a number or a repeat count. The last record
// needs no LF, so a number cut short is read as far as it goes; a repeat
// count ended by the end of the data gives null values, and the targets
// keep their values (zero in the first case).
INSTANTIATE_TEST_SUITE_P(
    CutShort, HostileControlFile,
    ::testing::Values(
        Row{"InTheFileNameRecord", "OUT.TX", 1, kEnd, {{"OUT.TX", ""}}},
        Row{"InTheTitleRecord",
            "OUT.TXT\nTIT",
            1,
            kEnd,
            {{"OUT.TXT", record80("TIT")}}},
        Row{"InTheCommentRecord",
            "OUT.TXT\nTITLE\ncomm",
            1,
            kEnd,
            {{"OUT.TXT", kTitleOnly}}},
        Row{"InTheLastNumber",
            kCase + "1 2 0 0 1",
            0,
            "",
            {{"OUT.TXT", kComplete}}},
        Row{"InAnExponent",
            kCase + "1 2 0 0 1.5E",
            1,
            kInvalidReal,
            {{"OUT.TXT", kTitleOnly}}},
        Row{"InASign",
            kCase + "1 2 0 0 -",
            1,
            kInvalidReal,
            {{"OUT.TXT", kTitleOnly}}},
        Row{"AfterFourNumbers",
            kCase + "1 2 0 0.",
            1,
            kEnd,
            {{"OUT.TXT", kTitleOnly}}},
        Row{"InARepeatCount",
            kCase + "1 2 3*",
            0,
            "",
            {{"OUT.TXT", kComplete}}},
        Row{"InARepeatCountOfZero",
            kCase + "1 2 0 0 0*",
            1,
            read_report("F6502", "zero repetition factor"),
            {{"OUT.TXT", kTitleOnly}}},
        Row{"InARepeatCountWithoutDigits",
            kCase + "1 2 0 0 +*",
            1,
            read_report("F6101", "invalid INTEGER"),
            {{"OUT.TXT", kTitleOnly}}}),
    [](const auto& info) { return info.param.name; });

// Only the first 40 or 80 characters of a text record count, and free-form
// reading skips the rest of the record after the last value; a value is
// collected in 260 characters at most.
INSTANTIATE_TEST_SUITE_P(
    MegabyteLines, HostileControlFile,
    ::testing::Values(
        Row{"FileName",
            padded("OUT.TXT", 40) + kMegabytes +
                "\nTITLE\ncomment\n1 2 0 0 10\n",
            0,
            "",
            {{"OUT.TXT", kComplete}}},
        Row{"Comment",
            "OUT.TXT\nTITLE\n" + kMegabytes + "\n1 2 0 0 10\n",
            0,
            "",
            {{"OUT.TXT", kComplete}}},
        Row{"Numbers",
            kCase + "1 2 0 0 10 " + kMegabytes + "\n",
            0,
            "",
            {{"OUT.TXT", kComplete}}},
        Row{"OneNumber",
            kCase + "1 2 0 0 " + kMegabytes + "\n",
            1,
            kInvalidReal,
            {{"OUT.TXT", kTitleOnly}}},
        Row{"NoLineEnd", kMegabytes, 1, kEnd, {{std::string(40, '1'), ""}}}),
    [](const auto& info) { return info.param.name; });

// Every byte but CR and LF is data: NUL and byte 26 go into titles and names
// as they are, and tabs separate numbers like blanks but belong to names.
INSTANTIATE_TEST_SUITE_P(
    ControlBytes, HostileControlFile,
    ::testing::Values(Row{"InTheTitle",
                          "OUT.TXT\nT\0I\x1aT\tLE\ncomment\n1\t2\t0\t0\t10\n"s,
                          0,
                          "",
                          {{"OUT.TXT",
                            record80("T\0I\x1aT\tLE"s) + table_of_ones()}}},
                      Row{"NulInANumber",
                          kCase + "1 2 0 0 1\0\n"s,
                          1,
                          kInvalidReal,
                          {{"OUT.TXT", kTitleOnly}}},
                      Row{"Byte26AfterTheLastCase",
                          kCase + "1 2 0 0 10\n\x1a",
                          1,
                          kEnd,
                          {{"OUT.TXT", kComplete}, {"\x1a", ""}}},
                      Row{"NulInTheFileName",
                          "OUT\0.TXT\nTITLE\n"s,
                          1,
                          file_report("F6412", "OPEN", "OUT\0.TXT"s,
                                      "file name not acceptable"),
                          {}},
                      Row{"TabsAroundTheFileName",
                          "\tOUT.TXT\t\nTITLE\ncomment\n1 2 0 0 10\n",
                          0,
                          "",
                          {{"\tOUT.TXT\t", kComplete}}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace e2e
