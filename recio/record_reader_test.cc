/*
 * Tests read_text and the unit source on the in-memory platform of RunFixture: where records end
 * on LF, CR or the end of data, also at the 1024-byte block boundary, how fields are cut or filled
 * with blanks, the quiet end against the F6501 and F6500 reports, and the console unit.
 */
#include "recio/record_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recio/testing/run_fixture.h"
#include "recio/units.h"

namespace recio {
namespace {

class RecordReaderTest : public RunFixture {
 protected:
  void open_input(const std::string& contents) {
    platform.add_file("IN.DAT", contents);
    open_unit(5, "IN.DAT");
  }

  // Every record of unit 5 read into fields of `length`, trailing blanks
  // kept.
  std::vector<std::string> read_all(std::size_t length) {
    std::vector<std::string> records;
    // The ? fill would show any byte read_text left unwritten; each pushed field is filled to its
    // full length.
    std::string field(length, '?');
    while (read_text(5, field.data(), length, true) == EndStatus::read) {
      records.push_back(field);
    }
    return records;
  }

  static std::string padded(std::string text, std::size_t length) {
    text.resize(length, ' ');
    return text;
  }
};

TEST_F(RecordReaderTest, RecordEndsAcrossTheBufferBoundary) {
  const std::string x1023(1023, 'x'), x1024(1024, 'x');
  struct Row {
    const char* what;
    std::string input;
    std::vector<std::string> records;
  };
  // With 1100-byte fields no record is cut, so each expected record is the input record padded
  // with blanks; x1023 followed by CR puts the CR at the 1024th byte.
  const Row rows[] = {
      {"LF", "abc\ndef\n", {"abc", "def"}},
      {"CR LF, last line without LF", "abc\r\ndef", {"abc", "def"}},
      {"text after a lone CR is lost", "abc\rlost\ndef\n", {"abc", "def"}},
      {"CR as the last byte", "abc\r", {"abc"}},
      {"empty records", "\n\r\n\n", {"", "", ""}},
      {"tab and byte 26 are data", "a\tb\x1a\n", {"a\tb\x1a"}},
      {"empty file", "", {}},
      {"CR as the 1024th byte, LF in the next block",
       x1023 + "\r\nnext",
       {x1023, "next"}},
      {"LF as the 1025th byte", x1024 + "\ny\n", {x1024, "y"}},
      {"lone CR as the 1024th byte", x1023 + "\rlost\nz", {x1023, "z"}},
      {"record across the boundary", x1023 + "yz\nend", {x1023 + "yz", "end"}},
      {"data end exactly at the boundary", x1024, {x1024}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    MemoryPlatform fresh;
    // The fixture's run is reset and each row gets a fresh platform with a run of its own, so no
    // file or unit carries over between rows.
    run.reset();
    std::vector<std::string> expected;
    for (const std::string& record : row.records) {
      expected.push_back(padded(record, 1100));
    }
    recio::Run row_run(fresh);
    fresh.add_file("IN.DAT", row.input);
    open_unit(5, "IN.DAT");
    EXPECT_EQ(read_all(1100), expected);
  }
}

TEST_F(RecordReaderTest, FieldsAreCutOrFilledWithBlanks) {
  // Fifty bytes: two blanks, OUT.DAT and 41 z; the 40-byte field takes the first forty, the rest
  // up to the LF is skipped, so the next read finds TITLE.
  const std::string fifty = "  OUT.DAT" + std::string(41, 'z');
  open_input(fifty + "\nTITLE\n");
  std::string name(40, '?'), title(80, '?');
  ASSERT_EQ(read_text(5, name.data(), 40, false), EndStatus::read);
  EXPECT_EQ(name, fifty.substr(0, 40));
  ASSERT_EQ(read_text(5, title.data(), 80, false), EndStatus::read);
  EXPECT_EQ(title, padded("TITLE", 80));
}

TEST_F(RecordReaderTest, EndOfFileIsF6501) {
  open_input("only\n");
  std::string field(40, ' ');
  read_text(5, field.data(), 40, false);
  // The first read took the only record, so this one meets the end of the file with the end not
  // allowed.
  EXPECT_EQ(run_to_end([&] { read_text(5, field.data(), 40, false); }), 1);
  EXPECT_EQ(platform.stderr_bytes(),
            report("F6501", "READ", "IN.DAT", "end of file encountered"));
}

TEST_F(RecordReaderTest, EndAllowedReturnsEndedSilentlyAndLeavesTheField) {
  open_input("");
  std::string field = "unchanged";
  // not_read returns before any byte is copied, so the field keeps its contents.
  EXPECT_EQ(read_text(5, field.data(), field.size(), true), EndStatus::ended);
  EXPECT_EQ(read_text(5, field.data(), field.size(), true), EndStatus::ended);
  EXPECT_EQ(field, "unchanged");
  EXPECT_EQ(platform.stderr_bytes(), "");
  // The end once seen is kept: no further reads are asked of the system.
  EXPECT_EQ(platform.calls(MemoryPlatform::Call::read), 1);
}

// A failed read never passes for the end of the file, even where the end is
// allowed.
TEST_F(RecordReaderTest, FailedReadIsF6500EvenWhereTheEndIsAllowed) {
  open_input("abc\n");
  // The first read call fails; not_read stays quiet only for the end of the file, so allowing the
  // end does not help.
  platform.fail_call(MemoryPlatform::Call::read, 1, Status::io_error, false);
  std::string field(40, ' ');
  EXPECT_EQ(run_to_end([&] { read_text(5, field.data(), 40, true); }), 1);
  EXPECT_EQ(platform.stderr_bytes(),
            report("F6500", "READ", "IN.DAT", "error reading file"));
}

TEST_F(RecordReaderTest, ReadFailingInsideARecordIsF6500) {
  open_input(std::string(1500, 'x') + "\n");
  // The record is longer than one block, so the second read call fails while the bytes after the
  // 40 copied ones are being skipped.
  platform.fail_call(MemoryPlatform::Call::read, 2, Status::io_error, false);
  std::string field(40, ' ');
  EXPECT_EQ(run_to_end([&] { read_text(5, field.data(), 40, false); }), 1);
  EXPECT_EQ(platform.stderr_bytes(),
            report("F6500", "READ", "IN.DAT", "error reading file"));
}

TEST_F(RecordReaderTest, SourcePeekIsStableAndEndOfFileOnlyAtRecordStart) {
  open_input("ab");
  InputRecords source = unit_source(5);
  EXPECT_EQ(source.peek(), 'a');
  EXPECT_EQ(source.peek(), 'a');
  source.advance();
  source.advance();
  // ab has no LF, yet its record still ends with kRecordEnd; only advancing past it reaches
  // kEndOfFile, which further advances keep.
  EXPECT_EQ(source.peek(), RecordSource::kRecordEnd);
  EXPECT_EQ(source.peek(), RecordSource::kRecordEnd);
  source.advance();
  EXPECT_EQ(source.peek(), RecordSource::kEndOfFile);
  source.advance();
  EXPECT_EQ(source.peek(), RecordSource::kEndOfFile);
}

TEST_F(RecordReaderTest, ConsoleUnitReadsStandardInput) {
  platform.set_stdin("first line\r\nsecond\n", false);
  std::string field(10, '?');
  // The CR of CR LF ends the data, so first line fills the ten bytes exactly and second is padded.
  ASSERT_EQ(read_text(kConsoleUnit, field.data(), 10, false), EndStatus::read);
  EXPECT_EQ(field, "first line");
  ASSERT_EQ(read_text(kConsoleUnit, field.data(), 10, false), EndStatus::read);
  EXPECT_EQ(field, "second    ");
  EXPECT_EQ(read_text(kConsoleUnit, field.data(), 10, true), EndStatus::ended);
}

TEST_F(RecordReaderTest, UnconnectedUnitCannotBeRead) {
  std::string field(10, ' ');
  // Unit 9 was never opened; the report is F6500 with an empty file name.
  EXPECT_EQ(run_to_end([&] { read_text(9, field.data(), 10, false); }), 1);
  EXPECT_EQ(platform.stderr_bytes(),
            report("F6500", "READ", "", "error reading file"));
}

}  // namespace
}  // namespace recio
