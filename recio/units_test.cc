#include "recio/units.h"

#include <gtest/gtest.h>

#include <string>

#include "recio/record_reader.h"
#include "recio/record_writer.h"
#include "recio/testing/run_fixture.h"

namespace recio {
namespace {

using Call = MemoryPlatform::Call;

class UnitsTest : public RunFixture {
 protected:
  std::string first_record(int unit) {
    std::string field(20, ' ');
    read_text(unit, field.data(), field.size(), false);
    return field.substr(0, field.find_last_not_of(' ') + 1);
  }

  void write_title(int unit, std::string_view title) {
    const Item items[] = {title};
    write_formatted(unit, "(A)", items);
  }
};

TEST_F(UnitsTest, ExistingFileIsOpenedAndReadFromItsStart) {
  platform.add_file("IN.DAT", "first\nsecond\n");
  open_unit(5, "IN.DAT");
  EXPECT_EQ(unit_file_name(5), "IN.DAT");
  EXPECT_EQ(first_record(5), "first");
}

TEST_F(UnitsTest, MissingFileIsCreatedEmptyAndStaysSo) {
  open_unit(5, "KOVREN.DAT");
  std::string field(40, ' ');
  EXPECT_EQ(read_text(5, field.data(), 40, true), EndStatus::ended);
  close_unit(5);
  ASSERT_TRUE(platform.exists("KOVREN.DAT"));
  EXPECT_EQ(platform.file("KOVREN.DAT"), "");
  EXPECT_EQ(platform.open_handles(), 0);
}

TEST_F(UnitsTest, NameIsCutTo259CharactersAndTrimmedOfBlanksOnly) {
  const std::string long_name(259, 'n');
  open_unit(6, "   " + long_name + "tail");
  EXPECT_EQ(unit_file_name(6), long_name.substr(0, 256));
  open_unit(7, "  \tTAB.DAT\t  ");
  EXPECT_EQ(unit_file_name(7), "\tTAB.DAT\t");
  EXPECT_TRUE(platform.exists("\tTAB.DAT\t"));
}

TEST_F(UnitsTest, ReadOnlyFileFallsBackToReadOnlyAccess) {
  platform.add_file("IN.DAT", "data\n", true);
  open_unit(5, "IN.DAT");
  EXPECT_EQ(first_record(5), "data");
  // Writing it fails at the first write, before anything is cut.
  EXPECT_EQ(run_to_end([&] { write_title(5, "x"); }), 1);
  EXPECT_EQ(platform.stderr_bytes(),
            report("F6421", "WRITE", "IN.DAT", "access denied"));
  EXPECT_EQ(platform.file("IN.DAT"), "data\n");
}

TEST_F(UnitsTest, OpenFailuresNameTheTrimmedFile) {
  struct Row {
    const char* what;
    const char* name;
    Status fault;  // injected into every open, or ok for none
    const char* number;
    const char* message;
  };
  const Row rows[] = {
      {"a directory", " DIR ", Status::ok, "F6414", "access denied"},
      {"missing folder", "NOWHERE/OUT.DAT", Status::ok, "F6416",
       "file not found"},
      {"created meanwhile by another program", "OUT.DAT", Status::exists,
       "F6415", "file already exists"},
      {"too many open files", "OUT.DAT", Status::too_many_open, "F6417",
       "too many open files"},
      {"name refused", "OUT.DAT", Status::bad_name, "F6412",
       "file name not acceptable"},
      {"device error", "OUT.DAT", Status::io_error, "F6414",
       "cannot open file"},
  };
  run.reset();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    MemoryPlatform fresh;
    fresh.add_directory("DIR");
    if (row.fault != Status::ok)
      fresh.fail_call(Call::open, 1, row.fault, true);
    recio::Run row_run(fresh);
    EXPECT_EQ(run_to_end([&] { open_unit(6, row.name); }), 1);
    std::string trimmed(row.name);
    trimmed = trimmed.substr(trimmed.find_first_not_of(' '));
    trimmed = trimmed.substr(0, trimmed.find_last_not_of(' ') + 1);
    EXPECT_EQ(fresh.stderr_bytes(),
              report(row.number, "OPEN", trimmed, row.message));
    EXPECT_EQ(fresh.open_handles(), 0);
  }
}

// Every access is tried in turn; a refusal of read-write followed by a
// missing file is reported as not found.
TEST_F(UnitsTest, AccessIsTriedInTurnAndNotFoundWins) {
  platform.add_file("IN.DAT", "data\n");
  platform.fail_call(Call::open, 1, Status::access_denied, false);
  platform.fail_call(Call::open, 2, Status::not_found, false);
  platform.fail_call(Call::open, 3, Status::access_denied, false);
  EXPECT_EQ(run_to_end([&] { open_unit(5, "IN.DAT"); }), 1);
  EXPECT_EQ(platform.calls(Call::open), 3);
  EXPECT_EQ(platform.stderr_bytes(),
            report("F6416", "OPEN", "IN.DAT", "file not found"));
}

TEST_F(UnitsTest, WriteOnlyAccessIsTheLastResort) {
  platform.fail_call(Call::open, 1, Status::access_denied, false);
  platform.fail_call(Call::open, 2, Status::access_denied, false);
  open_unit(6, "OUT.DAT");
  write_title(6, "TITLE");
  close_unit(6);
  EXPECT_EQ(platform.file("OUT.DAT"), "TITLE\r\n");
}

TEST_F(UnitsTest, ReopeningTheSameFileKeepsTheConnection) {
  platform.add_file("IN.DAT", "first\nsecond\n");
  open_unit(5, "IN.DAT");
  EXPECT_EQ(first_record(5), "first");
  open_unit(5, " IN.DAT");
  EXPECT_EQ(first_record(5), "second");
  // The file is opened again only to learn its identity, and closed again.
  EXPECT_EQ(platform.open_handles(), 1);
}

TEST_F(UnitsTest, OpeningAnotherFileClosesTheFirst) {
  open_unit(6, "ONE.DAT");
  write_title(6, "ONE");
  open_unit(6, "TWO.DAT");
  EXPECT_EQ(platform.file("ONE.DAT"), "ONE\r\n");
  EXPECT_EQ(unit_file_name(6), "TWO.DAT");
  EXPECT_EQ(platform.open_handles(), 1);
}

TEST_F(UnitsTest, ClosingAnUnconnectedUnitOrTheConsoleDoesNothing) {
  close_unit(6);
  close_unit(kConsoleUnit);
  EXPECT_EQ(unit_file_name(kConsoleUnit), "CON");
  EXPECT_EQ(platform.stderr_bytes(), "");
}

// Each device is a terminal unit with a pending-line mark of its own: unit
// 6 on CON starts with none, whatever the console unit has written. Nothing
// is created in the file system, and no handle is opened or closed.
TEST_F(UnitsTest, DevicesAreTerminalsWithTheirOwnLineControl) {
  struct Row {
    const char* name;
    const char* unit_name;
    std::string out;
    std::string err;
  };
  const std::string page("\r\n\f\r \r", 6);
  const Row rows[] = {
      {"CON", "CON", "ONE" + page + "TWOCASE", ""},
      {" con.txt ", "con", "ONE" + page + "TWOCASE", ""},
      {"User", "User", "ONE" + page + "TWOCASE", ""},
      {"ERR", "ERR", "CASE", "ONE" + page + "TWO"},
      {"nul.out", "nul", "CASE", ""},
  };
  run.reset();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MemoryPlatform fresh;
    recio::Run row_run(fresh);
    open_unit(6, row.name);
    EXPECT_EQ(unit_file_name(6), row.unit_name);
    write_title(6, " ONE");
    write_title(6, "1TWO");
    write_title(kConsoleUnit, " CASE");
    close_unit(6);
    EXPECT_EQ(fresh.stdout_bytes(), row.out);
    EXPECT_EQ(fresh.stderr_bytes(), row.err);
    EXPECT_EQ(fresh.calls(Call::open), 0);
    EXPECT_FALSE(fresh.exists(row.name));
  }
}

// This system has no printer or serial port: such a device is refused
// before anything is opened or written.
TEST_F(UnitsTest, DeviceThisSystemLacksIsRefused) {
  open_unit(6, "LPT1.TXT");
  EXPECT_TRUE(platform.exists("LPT1.TXT"));
  for (const char* name : {"PRN.TXT", "lpt1", "COM4.DAT", "AUX", "LINE"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(failure_of([&] {
                write_title(kConsoleUnit, " CASE");
                open_unit(6, std::string(" ") + name);
              }),
              report("F6412", "OPEN", name, "no such device on this system"));
  }
}

TEST_F(UnitsTest, ReopeningTheSameDeviceKeepsTheConnectionAndItsMark) {
  open_unit(6, "CON");
  write_title(6, " ONE");
  open_unit(6, "con.lst");
  write_title(6, " TWO");
  open_unit(6, "OUT.DAT");  // the device is left, the file connected
  write_title(6, "THREE");
  open_unit(6, "NUL");
  write_title(6, "FOUR");
  EXPECT_EQ(platform.stdout_bytes(), "ONE\r\nTWO");
  EXPECT_EQ(platform.file("OUT.DAT"), "THREE\r\n");
  EXPECT_EQ(platform.open_handles(), 0);
}

// The null device is no file: any number of units may write to it.
TEST_F(UnitsTest, NullDeviceOnTwoUnits) {
  open_unit(5, "NUL");
  open_unit(6, "nul.dat");
  write_title(5, "A");
  write_title(6, "B");
  std::string field(4, ' ');
  EXPECT_EQ(read_text(5, field.data(), field.size(), true), EndStatus::ended);
  EXPECT_EQ(platform.stdout_bytes(), "");
}

// The file another unit holds is refused before anything is written to it;
// the handle opened to learn its identity is closed again.
TEST_F(UnitsTest, FileConnectedToAnotherUnitIsRefused) {
  platform.add_file("IN.DAT", "data\n");
  open_unit(5, "IN.DAT");
  open_unit(6, "OUT.DAT");
  EXPECT_EQ(run_to_end([&] { open_unit(6, "  IN.DAT "); }), 1);
  EXPECT_EQ(platform.stderr_bytes(),
            report("F6413", "OPEN", "IN.DAT",
                   "file already connected to another unit"));
  EXPECT_EQ(platform.open_handles(), 0);
  EXPECT_EQ(platform.file("IN.DAT"), "data\n");
}

}  // namespace
}  // namespace recio
