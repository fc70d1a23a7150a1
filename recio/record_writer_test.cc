/*
 * Tests write_formatted on the in-memory platform: record ends and format reversion for each
 * supported format, output of the buffer in 1024-byte blocks, when an existing file is cut, and
 * which report a refused write or truncate gives. Formats that do not fit their items abort the
 * process.
 */
#include "recio/record_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recio/record_reader.h"
#include "recio/termination.h"
#include "recio/testing/run_fixture.h"
#include "recio/text/fixed_field.h"
#include "recio/units.h"

namespace recio {
namespace {

using Call = MemoryPlatform::Call;

class RecordWriterTest : public RunFixture {
 protected:
  void write_text(int unit, std::string_view text) {
    const Item items[] = {text};
    write_formatted(unit, "(A)", items);
  }

  // The 640 values of an output table and the bytes "(8F10.8)" makes of
  // them: 80 records of eight fields.
  static std::vector<Item> table_items() {
    std::vector<Item> items;
    items.reserve(640);
    for (int i = 0; i < 640; ++i) items.emplace_back(0.001f * float(i));
    return items;
  }
  static std::string table_bytes() {
    std::string bytes;
    for (int i = 0; i < 640; ++i) {
      bytes += fixed_field(0.001f * float(i), 10, 8);
      // CR LF follows every eighth field, since reversion of (8F10.8) ends the record there.
      if (i % 8 == 7) bytes += "\r\n";
    }
    return bytes;
  }
};

TEST_F(RecordWriterTest, TableFormatRevertsToAnEightFieldRecord) {
  open_unit(6, "OUT.DAT");
  write_text(6, "TITLE");
  write_formatted(6, "(8F10.8)", table_items());
  close_unit(6);
  const std::string& out = platform.file("OUT.DAT");
  EXPECT_EQ(out, "TITLE\r\n" + table_bytes());
  // Seven bytes of TITLE and CR LF, then 80 records of eight 10-byte fields plus CR LF: 80 times
  // 82.
  EXPECT_EQ(out.size(), 7u + 80u * 82u);
}

TEST_F(RecordWriterTest, GroupOfTextAndFixedFields) {
  const Item items[] = {" R1=", 0.5f, "  R2=", 1.0f};
  write_formatted(kConsoleUnit, "(6(A,F7.4))", items);
  // Four items use two of the six groups and the record ends after the last; 0.5 under F7.4
  // becomes two blanks and .5000, with no leading zero, and the expected console bytes lack the
  // first blank of the first item and any line end.
  EXPECT_EQ(platform.stdout_bytes(), "R1=  .5000  R2= 1.0000");
}

TEST_F(RecordWriterTest, RecordEndsAfterTheLastItem) {
  open_unit(6, "OUT.DAT");
  const Item items[] = {"ab", "cd", "ef", "gh"};
  write_formatted(6, "(3A)", items);
  write_formatted(6, "(A)", {});
  close_unit(6);
  // The fourth item reverts the format and so ends abcdef; the empty list still writes one empty
  // record.
  EXPECT_EQ(platform.file("OUT.DAT"), "abcdef\r\ngh\r\n\r\n");
}

// Records have no length limit: the full buffer goes out in 1024-byte blocks
// and the record goes on.
TEST_F(RecordWriterTest, LongRecordGoesThroughTheBufferInBlocks) {
  const std::string long_text(3000, 'q');
  open_unit(6, "OUT.DAT");
  write_text(6, long_text);
  // Of 3000 bytes, two full blocks go out during the write, and the 952 left plus CR LF go out at
  // close as a third write.
  EXPECT_EQ(platform.calls(Call::write), 2);
  EXPECT_EQ(platform.file("OUT.DAT").size(), 2048u);
  close_unit(6);
  EXPECT_EQ(platform.file("OUT.DAT"), long_text + "\r\n");
  EXPECT_EQ(platform.calls(Call::write), 3);
}

TEST_F(RecordWriterTest, ExistingFileIsCutAtTheFirstWriteAndNotBefore) {
  const std::string old(5000, 'o');
  platform.add_file("OUT.DAT", old);
  open_unit(6, "OUT.DAT");
  EXPECT_EQ(platform.file("OUT.DAT"), old);
  write_text(6, "NEW");
  // The first write cut the file, while its record is still held in the buffer until close.
  EXPECT_EQ(platform.file("OUT.DAT"), "");
  close_unit(6);
  EXPECT_EQ(platform.file("OUT.DAT"), "NEW\r\n");
}

TEST_F(RecordWriterTest, FileOpenedButNeverWrittenKeepsItsContents) {
  platform.add_file("OUT.DAT", "old contents\r\n");
  open_unit(6, "OUT.DAT");
  EXPECT_EQ(run_to_end([] { fail_math(kInvalidOperation); }), 1);
  // No write was made, so the file is never cut although the run ended.
  EXPECT_EQ(platform.file("OUT.DAT"), "old contents\r\n");
}

TEST_F(RecordWriterTest, WritingAfterReadingCutsAtTheReadPosition) {
  platform.add_file("IO.DAT", "keep\ndrop\ndrop\n");
  open_unit(5, "IO.DAT");
  std::string field(4, ' ');
  read_text(5, field.data(), 4, false);
  write_text(5, "NEW");
  close_unit(5);
  // Reading keep and its LF leaves the position at 5; the cut happens there and the new record
  // ends with CR LF.
  EXPECT_EQ(platform.file("IO.DAT"), "keep\nNEW\r\n");
}

TEST_F(RecordWriterTest, DeviceIsWrittenWithoutCut) {
  platform.add_directory("/dev");
  platform.add_device("/dev/null");
  open_unit(6, "/dev/null");
  write_text(6, "TITLE");
  close_unit(6);
  EXPECT_EQ(platform.calls(Call::truncate), 0);
  EXPECT_EQ(platform.file("/dev/null"), "TITLE\r\n");
}

// Like /dev/full from some block on: the blocks written before stay, and the
// failure is reported once although the exit hook closes the unit again.
TEST_F(RecordWriterTest, DiskFullOnTheThirdBlockKeepsTheEarlierBlocks) {
  // The third write call fails: the 6567 bytes of title and table go out in 1024-byte blocks, so
  // only the first two blocks, 2048 bytes, stay.
  platform.fail_call(Call::write, 3, Status::disk_full, true);
  open_unit(6, "OUT.DAT");
  write_text(6, "TITLE");
  EXPECT_EQ(run_to_end([&] { write_formatted(6, "(8F10.8)", table_items()); }),
            1);
  EXPECT_EQ(platform.stderr_bytes(),
            report("F6422", "WRITE", "OUT.DAT", "disk full"));
  EXPECT_EQ(platform.file("OUT.DAT"),
            ("TITLE\r\n" + table_bytes()).substr(0, 2048));
}

TEST_F(RecordWriterTest, EveryOtherRefusedWriteToAFileIsF6421) {
  struct Row {
    Call call;
    Status status;
    const char* statement;
    const char* message;
  };
  const Row rows[] = {
      {Call::write, Status::io_error, "CLOSE", "write refused by the system"},
      {Call::write, Status::broken_pipe, "CLOSE",
       "write refused by the system"},
      {Call::write, Status::access_denied, "CLOSE", "access denied"},
      {Call::write, Status::disk_full, "CLOSE", "disk full"},
      {Call::truncate, Status::io_error, "WRITE",
       "write refused by the system"},
  };
  run.reset();
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.statement) + " " + row.message);
    MemoryPlatform fresh;
    fresh.add_file("OUT.DAT", "old");
    fresh.fail_call(row.call, 1, row.status, false);
    recio::Run row_run(fresh);
    open_unit(6, "OUT.DAT");
    EXPECT_EQ(run_to_end([&] {
                write_text(6, "TITLE");
                close_unit(6);
              }),
              1);
    // A refused truncate shows at the first write; a refused write shows at close, where the short
    // record is first sent, hence CLOSE. Only disk_full takes F6422.
    const char* number = row.status == Status::disk_full ? "F6422" : "F6421";
    EXPECT_EQ(fresh.stderr_bytes(),
              report(number, row.statement, "OUT.DAT", row.message));
    // Every handle is closed even after the failure.
    EXPECT_EQ(fresh.open_handles(), 0);
  }
}

TEST_F(RecordWriterTest, UnconnectedUnitCannotBeWritten) {
  // Unit 6 is not opened in this test, so the report has no file name.
  EXPECT_EQ(run_to_end([&] { write_text(6, "TITLE"); }), 1);
  EXPECT_EQ(platform.stderr_bytes(),
            report("F6421", "WRITE", "", "unit not connected"));
}

TEST_F(RecordWriterTest, FormatThatDoesNotFitItsItemsIsABug) {
  const Item value[] = {1.0f};
  const Item text[] = {"text"};
  // The message goes to the platform's standard error, here in memory.
  EXPECT_DEATH(write_formatted(kConsoleUnit, "(A)", value), "");
  EXPECT_DEATH(write_formatted(kConsoleUnit, "()", text), "");
  EXPECT_DEATH(write_formatted(kConsoleUnit, "(B)", text), "");
}

}  // namespace
}  // namespace recio
