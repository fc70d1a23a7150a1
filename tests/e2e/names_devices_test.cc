// File names of cases end to end: blank names served by the command-line
// arguments and by the console's question, device names, and a file named
// again that a unit holds already.
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <ostream>
#include <string>

#include "case_text.h"
#include "gtest/gtest.h"
#include "program_run.h"
#include "terminal_run.h"

namespace e2e {
namespace {

const std::string kQuestion =
    "File name missing or blank - please enter file name\r\nUNIT 6? ";
const std::string kInputEnded =
    "\r\nrun-time error F6501: OPEN()\r\n- end of file encountered\r\n";

// A case with no attenuation (R1 = 1, R2 = 2, TET0 = 10) writing to `name`.
std::string one_case(const std::string& name, const std::string& title) {
  return name + "\n" + title + "\ncomment\n1 2 0 0 10\n";
}

// The console record of a case's title, its control character dropped.
std::string stored_in(const std::string& title, const std::string& name) {
  return padded(title, 80).substr(1) + " STORED IN " + padded(name, 40);
}

// What a terminal shows of records that a file would hold: each record's
// first character is its line control and is not printed.
std::string as_terminal_records(const std::string& file, bool pending) {
  std::string out;
  for (std::size_t at = 0; at < file.size();) {
    std::size_t end = file.find("\r\n", at);
    std::string record = file.substr(at, end - at);
    char control = record.empty() ? ' ' : record[0];
    if (control == '+') {
      out += "\r";
    } else if (control == '1') {
      out += std::string("\r\n\f\r \r", 6);
    } else if (control == '0') {
      out += pending ? "\r\n\r\n" : "\r\n";
    } else if (pending) {
      out += "\r\n";
    }
    if (!record.empty()) out += record.substr(1);
    pending = true;
    at = end + 2;
  }
  return out;
}

struct Program {
  std::string program;
  std::string control;
  std::string echo;   // the console echo of the case, its control dropped
  std::string wait;   // the progress line, its control dropped
  std::string table;  // the output table of the case
};

void PrintTo(const Program& p, std::ostream* os) { *os << p.control; }

// The console of one complete case, up to the progress line.
std::string console_of(const Program& p, const std::string& title,
                       const std::string& name) {
  return stored_in(title, name) + "\r\n" + p.echo + "\r\n" + p.wait;
}

class NamesBothPrograms : public ::testing::TestWithParam<Program> {
 protected:
  std::string output_file(const std::string& title) const {
    return padded(title, 80) + "\r\n" + GetParam().table;
  }
};

INSTANTIATE_TEST_SUITE_P(
    , NamesBothPrograms,
    ::testing::Values(
        Program{kKovren, "KOVREN.DAT",
                "R1= 1.0000  R2= 2.0000  DELTA=  .1000  STS=  .0000  STC=  "
                ".0000  TET0=10.0000",
                "     WAIT: 15MN / SPECTRUM ", table_of_ones()},
        Program{kKovret, "KOVRET.DAT",
                "R1= 1.0000  R2= 2.0000  DELTA=  .1333  STS=  .0000  STC=  "
                ".0000  TET0=10.0000",
                "     WAIT: 5MN / SPECTRUM ",
                testdata("kovret_no_attenuation_1.txt")}),
    [](const auto& info) { return info.param.control.substr(0, 6); });

// Arguments serve the first two blank names in order; the third asks, and
// the answer comes through standard input. The question ends the pending
// console line, which stays marked: the next record still begins with a
// line end.
TEST_P(NamesBothPrograms, BlankNamesTakeTheArgumentsThenAsk) {
  const Program& p = GetParam();
  Scratch dir;
  dir.write(p.control, one_case("", "ONE") + one_case("   ", "TWO") +
                           one_case(" ", "THREE"));
  RunResult run = run_program(p.program, dir,
                              {{"ONE.TXT", "  TWO.TXT  "}, "THREE.TXT\r\n"});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  const std::string blank;
  EXPECT_TRUE(same_bytes(console_of(p, "ONE", blank) + "\r\n" +
                             console_of(p, "TWO", blank) + "\r\n" + kQuestion +
                             "\r\n" + console_of(p, "THREE", blank) + "\r\n" +
                             kStopLine + "\r\n",
                         run.out));
  EXPECT_TRUE(same_bytes(output_file("ONE"), dir.read("ONE.TXT")));
  EXPECT_TRUE(same_bytes(output_file("TWO"), dir.read("TWO.TXT")));
  EXPECT_TRUE(same_bytes(output_file("THREE"), dir.read("THREE.TXT")));
}

TEST_P(NamesBothPrograms, QuestionMetByTheEndOfStandardInput) {
  const Program& p = GetParam();
  Scratch dir;
  dir.write(p.control, one_case("", "ONE"));
  RunResult run = run_program(p.program, dir);
  EXPECT_EQ(run.err, kInputEnded);
  EXPECT_EQ(run.out, kQuestion);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(dir.files().size(), 1u);
}

// The output of a case named CON goes to standard output as terminal
// records: unit 6 has a pending line of its own, so its title record joins
// the console's first record and every table record begins with the line
// control of its first character. NUL takes the output and shows nothing.
// ERR shows it on standard error. The console works on after the device
// unit is closed.
TEST_P(NamesBothPrograms, OutputToDevices) {
  enum class Target { standard_output, standard_error, nowhere, file };
  struct Row {
    std::string name;
    Target target;
  };
  const Row rows[] = {{"CON", Target::standard_output},
                      {"con.txt", Target::standard_output},
                      {"User", Target::standard_output},
                      {"User.Out", Target::file},  // begins with U
                      {"NUL", Target::nowhere},
                      {"Nul.Txt", Target::nowhere},
                      {"ERR", Target::standard_error}};
  const Program& p = GetParam();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scratch dir;
    dir.write(p.control, one_case(row.name, "TITLE"));
    RunResult run = run_program(p.program, dir);
    std::string title =
        as_terminal_records(padded("TITLE", 80) + "\r\n", false);
    std::string table = as_terminal_records(p.table, true);
    std::string console = console_of(p, "TITLE", row.name);
    if (row.target == Target::standard_output) {
      console = title + console + table;
    }
    EXPECT_TRUE(same_bytes(console + "\r\n" + kStopLine + "\r\n", run.out));
    EXPECT_TRUE(same_bytes(
        row.target == Target::standard_error ? title + table : "", run.err));
    EXPECT_EQ(run.status, 0);
    std::map<std::string, std::string> files = {
        {p.control, one_case(row.name, "TITLE")}};
    if (row.target == Target::file) files[row.name] = output_file("TITLE");
    EXPECT_EQ(dir.files(), files);
  }
}

// The control file named again, whatever way it is written, is refused
// before anything is written to it.
TEST_P(NamesBothPrograms, ControlFileNamedAgainAsOutput) {
  const Program& p = GetParam();
  for (const std::string& name :
       {p.control, "./" + p.control, "sub/../" + p.control,
        std::string("LINK.DAT"), std::string("HARD.DAT")}) {
    SCOPED_TRACE(name);
    Scratch dir;
    mkdir(dir.at("sub").c_str(), 0755);
    std::string control = one_case(name, "TITLE");
    dir.write(p.control, control);
    ASSERT_EQ(symlink(p.control.c_str(), dir.at("LINK.DAT").c_str()), 0);
    ASSERT_EQ(link(dir.at(p.control).c_str(), dir.at("HARD.DAT").c_str()), 0);
    RunResult run = run_program(p.program, dir);
    EXPECT_EQ(run.err, "\r\nrun-time error F6413: OPEN(" + name +
                           ")\r\n- file already connected to another unit\r\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(dir.read(p.control), control);
  }
}

// This system has no printer: PRN.TXT is refused before anything is
// written anywhere, while LPT1.TXT, beginning with L, is an ordinary file.
TEST(NamesKovren, PrinterNamesWithAnExtension) {
  Scratch dir;
  dir.write("KOVREN.DAT", one_case("LPT1.TXT", "TITLE"));
  RunResult run = run_program(kKovren, dir);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(dir.read("LPT1.TXT"),
            padded("TITLE", 80) + "\r\n" + table_of_ones());

  Scratch refused;
  refused.write("KOVREN.DAT", one_case("PRN.TXT", "TITLE"));
  run = run_program(kKovren, refused);
  EXPECT_EQ(run.err,
            "\r\nrun-time error F6412: OPEN(PRN.TXT)\r\n"
            "- no such device on this system\r\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(refused.files().size(), 1u);
}

// On a real terminal an empty answer asks again; the answer names the file.
TEST(NamesKovren, QuestionAnsweredOnATerminal) {
  Scratch dir;
  dir.write("KOVREN.DAT", one_case("", "TITLE"));
  RunResult run =
      run_on_terminal(kKovren, dir, "UNIT 6? ", {"\n", "   \n", "OUT.TXT\n"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with(kQuestion + kQuestion + kQuestion +
                                  stored_in("TITLE", "") + "\r\n"))
      << run.out;
  EXPECT_TRUE(run.out.ends_with(kStopLine + "\r\n"));
  EXPECT_EQ(dir.read("OUT.TXT"),
            padded("TITLE", 80) + "\r\n" + table_of_ones());
}

// The end of the input typed at a terminal gives no more answers: the run
// ends as for a file at its end instead of asking forever.
TEST(NamesKovren, EndOfInputTypedAtATerminal) {
  Scratch dir;
  dir.write("KOVREN.DAT", one_case("", "TITLE"));
  RunResult run = run_on_terminal(kKovren, dir, "UNIT 6? ", {"\n", "\x04"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, kQuestion + kQuestion + kInputEnded);
  EXPECT_EQ(dir.files().size(), 1u);
}

}  // namespace
}  // namespace e2e
