#include "recio/file_names.h"

#include <gtest/gtest.h>

#include <string>

#include "recio/record_writer.h"
#include "recio/testing/run_fixture.h"
#include "recio/units.h"

namespace recio {
namespace {
TEST(DeviceNamesTest, StemIsThePartBeforeTheLastPoint) {
  EXPECT_EQ(name_stem("CON"), "CON");
  EXPECT_EQ(name_stem("con.txt"), "con");
  EXPECT_EQ(name_stem("NUL.A.B"), "NUL.A");
  EXPECT_EQ(name_stem("PRN."), "PRN");
  EXPECT_EQ(name_stem(".CON"), "");
}

TEST(DeviceNamesTest, DeviceOfAName) {
  struct Row {
    const char* name;
    Device device;
  };
  const Row rows[] = {
      {"CON", Device::console},
      {"con", Device::console},
      {"Con.Txt", Device::console},
      {"CON.", Device::console},
      {"USER", Device::console},
      {"ERR", Device::error},
      {"err", Device::error},
      {"NUL", Device::null},
      {"nul.dat", Device::null},
      {"NUL.A.B", Device::none},  // the stem is NUL.A
      {"PRN", Device::unavailable},
      {"PRN.TXT", Device::unavailable},
      {"lpt1", Device::unavailable},
      {"LPT4", Device::unavailable},
      {"COM1", Device::unavailable},
      {"com4.out", Device::unavailable},
      {"AUX.DAT", Device::unavailable},
      {"LINE", Device::unavailable},
      // With an extension the names beginning with E, L or U are files.
      {"LPT1.TXT", Device::none},
      {"lpt2.", Device::none},
      {"ERR.LOG", Device::none},
      {"USER.DAT", Device::none},
      {"LINE.X", Device::none},
      // Neither a longer or shorter name, nor a folder in front of it, nor
      // an unknown port.
      {"CONS", Device::none},
      {"CO", Device::none},
      {"LPT5", Device::none},
      {"COM0", Device::none},
      {"sub/CON", Device::none},
      {" CON", Device::none},
      {"", Device::none},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(device_of(row.name), row.device);
  }
}

const std::string kQuestion =
    "File name missing or blank - please enter file name\r\nUNIT ";
const std::string kInputEnded =
    "\r\nrun-time error F6501: OPEN()\r\n- end of file encountered\r\n";

class BlankNameTest : public RunFixture {
 protected:
  void write_record(int unit, std::string_view text) {
    const Item record[] = {text};
    write_formatted(unit, "(A)", record);
  }
};

TEST_F(BlankNameTest, ArgumentsServeInOrderOnceEachWhateverTheUnit) {
  const std::string long_name(300, 'n');
  platform.set_arguments({"  A.DAT ", "B.DAT", long_name, "unused"});
  open_unit(6, "");
  EXPECT_EQ(unit_file_name(6), "A.DAT");
  open_unit(7, "    ");
  EXPECT_EQ(unit_file_name(7), "B.DAT");
  // The unit takes the next argument even though it held a file already.
  open_unit(6, "");
  EXPECT_EQ(unit_file_name(6), long_name.substr(0, 259));
  EXPECT_TRUE(platform.exists("A.DAT"));
  EXPECT_TRUE(platform.exists("B.DAT"));
  EXPECT_EQ(platform.stdout_bytes(), "");
}

TEST_F(BlankNameTest, BlankArgumentIsUsedUpAndFailsAsNotFound) {
  platform.set_arguments({"   ", "B.DAT"});
  EXPECT_EQ(run_to_end([] { open_unit(6, ""); }), 1);
  EXPECT_EQ(platform.stderr_bytes(),
            report("F6416", "OPEN", "", "file not found"));
  EXPECT_FALSE(platform.exists("B.DAT"));
}

// The question comes when the arguments are used up; a pending console line
// is ended for it and stays marked, so the next console record still begins
// with its line end. The question itself marks nothing.
TEST_F(BlankNameTest, QuestionOnTheConsole) {
  struct Row {
    int unit;
    bool pending;
    std::string out;
  };
  const Row rows[] = {
      {6, false, kQuestion + "6? NEXT"},
      {6, true, "CASE\r\n" + kQuestion + "6? \r\nNEXT"},
      {-12, false, kQuestion + "-12? NEXT"},
      {105, true, "CASE\r\n" + kQuestion + "105? \r\nNEXT"},
  };
  run.reset();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.out);
    MemoryPlatform fresh;
    fresh.set_arguments({"ARG.DAT"});
    fresh.set_stdin("ASKED.DAT\n", false);
    recio::Run row_run(fresh);
    if (row.pending) write_record(kConsoleUnit, " CASE");
    open_unit(row.unit, "");
    open_unit(row.unit, "");
    EXPECT_EQ(unit_file_name(row.unit), "ASKED.DAT");
    write_record(kConsoleUnit, " NEXT");
    EXPECT_EQ(fresh.stdout_bytes(), row.out);
  }
}

TEST_F(BlankNameTest, EmptyAnswerAsksAgain) {
  for (bool terminal : {true, false}) {
    SCOPED_TRACE(terminal ? "terminal" : "not a terminal");
    run.reset();
    MemoryPlatform fresh;
    fresh.set_stdin("\n   \r\n\r\n  OUT.DAT  \r\n", terminal);
    recio::Run row_run(fresh);
    open_unit(6, "");
    EXPECT_EQ(unit_file_name(6), "OUT.DAT");
    std::string asked = kQuestion + "6? ";
    EXPECT_EQ(fresh.stdout_bytes(), asked + asked + asked + asked);
  }
}

// An ended standard input gives no more answers, on a terminal too.
TEST_F(BlankNameTest, EndOfStandardInputIsAnOpenFailureOfTheEmptyName) {
  struct Row {
    bool terminal;
    const char* input;
    int questions;
  };
  const Row rows[] = {
      {false, "", 1}, {true, "", 1}, {false, "\n  \n", 3}, {true, "\r\n", 2}};
  run.reset();
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.terminal ? "terminal " : "") + row.input);
    MemoryPlatform fresh;
    fresh.set_stdin(row.input, row.terminal);
    recio::Run row_run(fresh);
    EXPECT_EQ(run_to_end([] { open_unit(6, ""); }), 1);
    EXPECT_EQ(fresh.stderr_bytes(), kInputEnded);
    std::string asked;
    for (int i = 0; i < row.questions; ++i) asked += kQuestion + "6? ";
    EXPECT_EQ(fresh.stdout_bytes(), asked);
    EXPECT_EQ(fresh.open_handles(), 0);
  }
}

TEST_F(BlankNameTest, AnswerEndsAtItsCrHoldsAtMost260BytesAndIsTrimmed) {
  struct Row {
    std::string line;
    std::string name;
  };
  const std::string x300(300, 'x');
  const Row rows[] = {
      {"  NAME.DAT  \rrest of the line", "NAME.DAT"},
      {"\tTAB.DAT\t ", "\tTAB.DAT\t"},
      {"    " + x300, x300.substr(0, 256)},
      // 260 bytes that all belong to the name: held to 259 like every name.
      {x300.substr(0, 260), x300.substr(0, 259)},
  };
  run.reset();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    MemoryPlatform fresh;
    fresh.set_stdin(row.line + "\n", true);
    recio::Run row_run(fresh);
    open_unit(6, "");
    EXPECT_EQ(unit_file_name(6), row.name);
  }
}

// The name obtained for a blank name is then a name like any other: a
// device name connects the device, a device this system lacks is refused,
// a file another unit holds is refused.
TEST_F(BlankNameTest, NameObtainedGoesOnThroughDevicesAndConnectedFiles) {
  platform.set_arguments({"con.txt"});
  platform.set_stdin("PRN\n", false);
  open_unit(6, "");
  write_record(6, " TO CONSOLE");
  EXPECT_EQ(platform.stdout_bytes(), "TO CONSOLE");
  EXPECT_EQ(run_to_end([] { open_unit(7, ""); }), 1);
  EXPECT_EQ(platform.stderr_bytes(),
            report("F6412", "OPEN", "PRN", "no such device on this system"));

  run.reset();
  MemoryPlatform fresh;
  fresh.add_file("IN.DAT", "data\n");
  fresh.set_arguments({"IN.DAT"});
  recio::Run second_run(fresh);
  open_unit(5, "IN.DAT");
  EXPECT_EQ(run_to_end([] { open_unit(6, " "); }), 1);
  EXPECT_EQ(fresh.stderr_bytes(),
            report("F6413", "OPEN", "IN.DAT",
                   "file already connected to another unit"));
  EXPECT_EQ(fresh.file("IN.DAT"), "data\n");
}

}  // namespace
}  // namespace recio
