#include "recio/units.h"

#include <gtest/gtest.h>

#include <string>

#include "recio/record_reader.h"
#include "recio/record_writer.h"
#include "recio/run_fixture.h"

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
  ASSERT_TRUE(platform.has_file("KOVREN.DAT"));
  EXPECT_EQ(platform.file("KOVREN.DAT"), "");
  EXPECT_EQ(platform.open_handles(), 0);
}

TEST_F(UnitsTest, NameIsCutTo259CharactersAndTrimmedOfBlanksOnly) {
  const std::string long_name(259, 'n');
  open_unit(6, "   " + long_name + "tail");
  EXPECT_EQ(unit_file_name(6), long_name.substr(0, 256));
  open_unit(7, "  \tTAB.DAT\t  ");
  EXPECT_EQ(unit_file_name(7), "\tTAB.DAT\t");
  EXPECT_TRUE(platform.has_file("\tTAB.DAT\t"));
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
    if (row.fault != Status::ok) fresh.fail_call(Call::open, 1, row.fault, true);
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
  EXPECT_EQ(platform.calls(Call::open), 1);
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

}  // namespace
}  // namespace recio
