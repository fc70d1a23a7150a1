/*
 * Checks the line-control table, then the bytes that console records put on standard output: each
 * record's control, pending line ends, long records in pieces, and refused console writes.
 */
#include "recio/terminal_records.h"

#include <gtest/gtest.h>

#include <string>

#include "recio/record_writer.h"
#include "recio/termination.h"
#include "recio/testing/run_fixture.h"
#include "recio/units.h"

namespace recio {
namespace {

TEST(LineControlTest, Table) {
  struct Row {
    char control;
    bool pending;
    std::string bytes;
  };
  const std::string new_page("\r\n\f\r \r", 6);
  // Each control is tried with and without a pending line; 'A' shows that any other character acts
  // like a blank.
  const Row rows[] = {
      {'+', true, "\r"},    {'+', false, "\r"},    {'0', true, "\r\n\r\n"},
      {'0', false, "\r\n"}, {'1', true, new_page}, {'1', false, new_page},
      {' ', true, "\r\n"},  {' ', false, ""},      {'A', true, "\r\n"},
      {'A', false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(1, row.control) + (row.pending ? " pending" : ""));
    EXPECT_EQ(line_control(row.control, row.pending), row.bytes);
  }
}

class ConsoleTest : public RunFixture {
 protected:
  void write(std::string_view text) {
    const Item record[] = {text};
    write_formatted(kConsoleUnit, "(A)", record);
  }
};

TEST_F(ConsoleTest, RecordsCarryTheirLineControlAndNoLineEnd) {
  write("1TITLE");
  write(" SECOND");
  write("0THIRD");
  write("+OVER");
  write("XFOURTH");
  // "1TITLE" gives the new-page bytes. " SECOND" ends TITLE's pending line with CR LF. "0THIRD"
  // adds CR LF CR LF, "+OVER" only CR, and 'X' acts as a blank.
  EXPECT_EQ(platform.stdout_bytes(),
            std::string("\r\n\f\r \rTITLE", 11) +
                "\r\nSECOND\r\n\r\nTHIRD\rOVER\r\nFOURTH");
}

TEST_F(ConsoleTest, FirstRecordOfTheRunStartsWithoutLineBreak) {
  write("0FIRST");
  write("");
  write("  two blanks kept  ");
  // With no line pending, '0' writes one CR LF. The empty record ends FIRST's line, and the third
  // record's blank control ends the empty one.
  EXPECT_EQ(platform.stdout_bytes(), "\r\nFIRST\r\n\r\n two blanks kept  ");
}

TEST_F(ConsoleTest, EmptyRecordCountsAsOneBlank) {
  write("");
  EXPECT_EQ(platform.stdout_bytes(), "");
  write("");
  // The first empty record writes nothing but leaves its line pending, so the second one writes CR
  // LF.
  EXPECT_EQ(platform.stdout_bytes(), "\r\n");
}

TEST_F(ConsoleTest, FieldsFormOneRecord) {
  const Item items[] = {" TITLE", " STORED IN ", "OUT.DAT"};
  write_formatted(kConsoleUnit, "(3A)", items);
  EXPECT_EQ(platform.stdout_bytes(), "TITLE STORED IN OUT.DAT");
}

// 131 characters after the control fill the first 132-byte piece; the rest
// follows with no line break, and the control is applied once.
TEST_F(ConsoleTest, LongRecordGoesOutInPieces) {
  write(" first");
  std::string long_record = "0" + std::string(131, 'a') + std::string(140, 'b');
  write(long_record);
  EXPECT_EQ(platform.stdout_bytes(), "first\r\n\r\n" + long_record.substr(1));
  // One write for " first", then three for the 272-character record: 132, 132 and 8 buffered
  // bytes.
  EXPECT_EQ(platform.calls(MemoryPlatform::Call::stdout_write), 4);
}

TEST_F(ConsoleTest, RecordOfExactlyTheBufferIsOnePiece) {
  write(std::string(132, 'x'));
  // The 132 bytes exactly fill the buffer; the first x is the control, so 131 go out in one write.
  EXPECT_EQ(platform.stdout_bytes(), std::string(131, 'x'));
  EXPECT_EQ(platform.calls(MemoryPlatform::Call::stdout_write), 1);
}

// A console whose reader has gone away loses its records; the run goes on
// and its files are completed.
TEST_F(ConsoleTest, ClosedPipeDropsRecordsAndTheRunCompletes) {
  platform.fail_call(MemoryPlatform::Call::stdout_write, 1, Status::broken_pipe,
                     true);
  open_unit(6, "OUT.DAT");
  write(" lost");
  const Item title[] = {"TITLE"};
  write_formatted(6, "(A)", title);
  write(" lost too");
  close_unit(6);
  EXPECT_EQ(run_to_end([] { stop_run(); }), 0);
  EXPECT_EQ(platform.file("OUT.DAT"), "TITLE\r\n");
  EXPECT_EQ(platform.stderr_bytes(), "");
}

TEST_F(ConsoleTest, ConsoleOnAFullDiskFails) {
  platform.fail_call(MemoryPlatform::Call::stdout_write, 1, Status::disk_full,
                     true);
  EXPECT_EQ(run_to_end([&] { write(" x"); }), 1);
  EXPECT_EQ(platform.stderr_bytes(),
            report("F6422", "WRITE", "CON", "disk full"));
}

}  // namespace
}  // namespace recio
