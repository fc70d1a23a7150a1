/*
 * Tests StringRecordSource by draining it into a list of records. Records collects the bytes up to
 * each record end, checks that a second peek returns the same value, and ends the list with the
 * marker for the end of the file or a failed read.
 */
#include "recio/memory/string_record_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace recio {
namespace {

// Every record of the source, then "<eof>" or "<failed>".
std::vector<std::string> Records(StringRecordSource& source) {
  std::vector<std::string> records;
  std::string record;
  for (;;) {
    int c = source.peek();
    if (c == RecordSource::kEndOfFile || c == RecordSource::kReadFailed) {
      // A record begun but not ended when the read fails is not listed, since the loop returns at
      // once.
      records.push_back(c == RecordSource::kEndOfFile ? "<eof>" : "<failed>");
      return records;
    }
    EXPECT_EQ(source.peek(), c);  // peek does not move
    source.advance();
    if (c == RecordSource::kRecordEnd) {
      records.push_back(record);
      record.clear();
    } else {
      record += static_cast<char>(c);
    }
  }
}

TEST(StringRecordSource, RecordEnds) {
  struct Row {
    std::string data;
    std::vector<std::string> records;
  };
  const Row rows[] = {
      {"", {"<eof>"}},
      {"\n", {"", "<eof>"}},
      {"a\nb", {"a", "b", "<eof>"}},
      {"a\r\nb\r\n", {"a", "b", "<eof>"}},
      {"a\rlost\nb\r", {"a", "b", "<eof>"}},
      {"\t\x1a\n", {"\t\x1a", "<eof>"}},
      {std::string("\0\xff", 2), {std::string("\0\xff", 2), "<eof>"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.data));
    StringRecordSource source(row.data);
    EXPECT_EQ(Records(source), row.records);
  }
}

TEST(StringRecordSource, FailedReadStaysFailed) {
  // "ab" and its LF lie before offset 4 and are read. "c" at offset 3 is taken, then peek at
  // offset 4 fails, so the partial "c" is dropped and the list ends "<failed>".
  StringRecordSource source("ab\ncd\n", 4);
  EXPECT_EQ(Records(source), (std::vector<std::string>{"ab", "<failed>"}));
  // advance on a failed source leaves the position alone, so the failure stays.
  source.advance();
  EXPECT_EQ(source.peek(), RecordSource::kReadFailed);
}

}  // namespace
}  // namespace recio
