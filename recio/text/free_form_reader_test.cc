#include "recio/text/free_form_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "recio/memory/string_record_source.h"

namespace recio {
namespace {

// The five values of a case, R1, R2, STS, STC and TET0, start as 91 to 95
// so that a target the input does not set shows.
using Five = std::array<float, 5>;
constexpr Five kKept = {91.0f, 92.0f, 93.0f, 94.0f, 95.0f};

// The next record of the source after a read, or "<eof>".
std::string NextRecord(StringRecordSource& source) {
  if (source.peek() == RecordSource::kEndOfFile) return "<eof>";
  std::string record;
  for (int c = source.peek(); c >= 0; c = source.peek()) {
    record += static_cast<char>(c);
    source.advance();
  }
  return record;
}

ReadStatus ReadFive(StringRecordSource& source, Five& five) {
  float* targets[] = {&five[0], &five[1], &five[2], &five[3], &five[4]};
  return read_free_form(source, targets);
}

struct Row {
  std::string input;
  Five values;
  std::string next = "<eof>";  // the record the next read starts with
};

void ExpectReads(std::initializer_list<Row> rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.input));
    StringRecordSource source(row.input);
    Five five = kKept;
    EXPECT_EQ(ReadFive(source, five).number, "");
    EXPECT_EQ(five, row.values);
    EXPECT_EQ(NextRecord(source), row.next);
  }
}

void ExpectFailures(
    std::initializer_list<std::pair<std::string, ReadStatus>> rows) {
  for (const auto& [input, status] : rows) {
    SCOPED_TRACE(::testing::PrintToString(input));
    StringRecordSource source(input);
    Five five = kKept;
    ReadStatus got = ReadFive(source, five);
    EXPECT_EQ(got.number, status.number);
    EXPECT_EQ(got.message, status.message);
  }
}

TEST(ReadFreeForm, InputsOfACase) {
  ExpectReads({
      {"1 2 3 4 5", {1, 2, 3, 4, 5}},
      {"1\n2\n3\n4\n5", {1, 2, 3, 4, 5}},
      {"1\n\n2\n  \n3\n4\n\n\n5\n", {1, 2, 3, 4, 5}},
      {"1,,3,4,5", {1, 92, 3, 4, 5}},
      {"2*1.5 3 4 5", {1.5f, 1.5f, 3, 4, 5}},
      {"1 2 3/", {1, 2, 3, 94, 95}},
      {"1,2,3,4,5,6\nnext", {1, 2, 3, 4, 5}, "next"},
      {"1.0D0 1.E0 .5E1 +5 1.5-3", {1, 1, 5, 5, 1.5e-3f}},
      {"1\t2\t\t3 \t4\t5", {1, 2, 3, 4, 5}},
      {"1\r\n2\r\n3\r\n4\r\n5\r\nnext\r\n", {1, 2, 3, 4, 5}, "next"},
      {"1 2\r9 9 9\n3 4 5", {1, 2, 3, 4, 5}},
  });
}

// A comma after a blank-ended value, blanks or record ends between, only
// completes the separator; a comma after a comma is a null value.
TEST(ReadFreeForm, Separators) {
  ExpectReads({
      {"1 , 2 3 4 5", {1, 2, 3, 4, 5}},
      {"1 ,, 2 3 4", {1, 92, 2, 3, 4}},
      {",2,3,4,5", {91, 2, 3, 4, 5}},
      {"  ,2,3,4,5", {91, 2, 3, 4, 5}},
      {"1, ,3,4,5", {1, 92, 3, 4, 5}},
      {"1\n,2,3,4,5", {1, 2, 3, 4, 5}},
      {"1 \n  , 2,3,4,5", {1, 2, 3, 4, 5}},
      {"1,\n,3,4,5", {1, 92, 3, 4, 5}},
      {"1,2,3,4,\n5\nnext", {1, 2, 3, 4, 5}, "next"},
      {",,,,,\nnext", kKept, "next"},
      {"1,2,3,4,5,\nnext", {1, 2, 3, 4, 5}, "next"},
  });
}

TEST(ReadFreeForm, RepeatCounts) {
  ExpectReads({
      {"3* 4 5", {91, 92, 93, 4, 5}},
      {"3*,4,5", {91, 92, 93, 4, 5}},
      {"3*,,5", {91, 92, 93, 94, 5}},
      {"3* ,4,5", {91, 92, 93, 4, 5}},
      {"2*1 3*2", {1, 1, 2, 2, 2}},
      {"+2*3,3*4", {3, 3, 4, 4, 4}},
      {"1 2 3 4*7 8\nnext", {1, 2, 3, 7, 7}, "next"},
      {"5*", kKept},
      {"4*\n6", {91, 92, 93, 94, 6}},
      {"2147483647*1", {1, 1, 1, 1, 1}},
      {"02*1 3*2", {1, 1, 2, 2, 2}},
  });
}

// A slash ends the read, after the value in front of it; the rest of its
// record is skipped.
TEST(ReadFreeForm, Slash) {
  ExpectReads({
      {"/ 1 2\nnext", kKept, "next"},
      {"1 2/3 4 5\nnext", {1, 2, 93, 94, 95}, "next"},
      {"1,2,/", {1, 2, 93, 94, 95}},
      {"1 2/\n3 4 5", {1, 2, 93, 94, 95}, "3 4 5"},
      {"1 2\n/\n3 4 5", {1, 2, 93, 94, 95}, "3 4 5"},
      {"1 2 2*/", {1, 2, 93, 94, 95}},
      {"1 2 3 4 5/", {1, 2, 3, 4, 5}},
  });
}

// After the last target the next read starts with the next record, whether
// or not the last value ended its record.
TEST(ReadFreeForm, TheNextReadStartsWithTheNextRecord) {
  ExpectReads({
      {"1 2 3 4 5\nnext", {1, 2, 3, 4, 5}, "next"},
      {"1 2 3 4 5 \nnext", {1, 2, 3, 4, 5}, "next"},
      {"1 2 3 4\n5\n\nnext", {1, 2, 3, 4, 5}, ""},
  });
  StringRecordSource source("1 2 3\n4 5\n6\n");
  float a = 0, b = 0;
  float* two[] = {&a, &b};
  ASSERT_EQ(read_free_form(source, two).number, "");
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 2.0f);
  ASSERT_EQ(read_free_form(source, two).number, "");
  EXPECT_EQ(a, 4.0f);
  EXPECT_EQ(b, 5.0f);
  EXPECT_EQ(NextRecord(source), "6");
}

TEST(ReadFreeForm, Failures) {
  const std::string long_value = "1." + std::string(258, '0');
  ExpectFailures({
      {"1 2 3 4 1.0Q0", kInvalidReal},
      {"1 2 3 4 1..0", kInvalidReal},
      {"1 2 3 4 E5", kInvalidReal},
      {"ABC", kInvalidReal},
      {"1 2 3 4 5\x1a", kInvalidReal},
      {std::string("1 2 \0 4 5", 9), kInvalidReal},
      {"1 2 3 4 \xff", kInvalidReal},
      {"1 2 3 4 2*1Q", kInvalidReal},
      {long_value + "0", kInvalidReal},
      {"1 2 3 4 1E39", kRealOverflow},
      {"1 2 3 4 1E-400", kRealUnderflow},
      {"1 2 3 4 (1.0)", kInvalidString},
      {"1 2 3 4 'x'", kInvalidString},
      {"\"x\"", kInvalidString},
      {"2*'a'", kInvalidString},
      {"2*(1,2)", kInvalidString},
      {"0*5 1 2 3 4 5", kZeroRepetition},
      {"-1*5", kZeroRepetition},
      {"1 0*", kZeroRepetition},
      {"2*3*4", kMultipleRepeat},
      {"2**", kMultipleRepeat},
      {"A*1", kInvalidInteger},
      {"1.5*2", kInvalidInteger},
      {"*3", kInvalidInteger},
      {"+*3", kInvalidInteger},
      {"2147483648*1", kInvalidInteger},
      {"-99999999999999999999*1", kInvalidInteger},
      {"1 2 3", kEndOfFileEncountered},
      {"1 2 3\n\n  \n", kEndOfFileEncountered},
      {"", kEndOfFileEncountered},
      {"1,2,3,4,", kEndOfFileEncountered},
  });
  // The longest value the buffer takes.
  StringRecordSource source(long_value + " 2 3 4 5");
  Five five = kKept;
  EXPECT_EQ(ReadFive(source, five).number, "");
  EXPECT_EQ(five, (Five{1, 2, 3, 4, 5}));
}

TEST(ReadFreeForm, FailedSystemRead) {
  struct Row {
    const char* input;
    std::size_t fail_at;
  };
  const Row rows[] = {
      {"1 2 3 4 5", 0},
      {"1 2 3 4 5", 4},             // between values
      {"1 2 33 4 5", 5},            // inside a value
      {"1 2 3 4 5 6 7\nnext", 11},  // skipping the rest of the record
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fail_at);
    StringRecordSource source(row.input, row.fail_at);
    Five five = kKept;
    EXPECT_EQ(ReadFive(source, five).number, kFileReadError.number);
  }
}

// Values set before a failure stay set; the run ends there anyway.
TEST(ReadFreeForm, TargetsBeforeAFailureKeepTheirValues) {
  StringRecordSource source("1 2 X");
  Five five = kKept;
  EXPECT_EQ(ReadFive(source, five).number, kInvalidReal.number);
  EXPECT_EQ(five, (Five{1, 2, 93, 94, 95}));
}

}  // namespace
}  // namespace recio
