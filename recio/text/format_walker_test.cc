/*
 * Checks the descriptors a walker yields: reversion after the end of the format, lower-case
 * letters, blanks and commas, nested repeated groups, and "?" from the first malformed point on.
 */
#include "recio/text/format_walker.h"

#include <gtest/gtest.h>

#include <string>

namespace recio {
namespace {

// The first `count` descriptors of the walk, one letter each: A, F (with
// w.d), "|" for the end of the format, "?" once malformed.
std::string walk(std::string_view format, int count) {
  FormatWalker walker(format);
  std::string out;
  // Calls next exactly count times, even past end_of_format, so each row also shows the restart or
  // that malformed persists.
  for (int i = 0; i < count; ++i) {
    Descriptor d = walker.next();
    switch (d.kind) {
      case Descriptor::Kind::text:
        out += "A ";
        break;
      case Descriptor::Kind::fixed:
        out += "F" + std::to_string(d.width) + "." +
               std::to_string(d.decimals) + " ";
        break;
      case Descriptor::Kind::end_of_format:
        out += "| ";
        break;
      case Descriptor::Kind::malformed:
        out += "? ";
        break;
    }
  }
  return out;
}

TEST(FormatWalkerTest, Walks) {
  struct Row {
    const char* format;
    int count;
    const char* walk;
  };
  // "(A" yields A, then "?" because the text ends before its closing parenthesis; ten nested
  // parentheses exceed the eight-group limit.
  const Row rows[] = {
      {"(A)", 3, "A | A "},
      {"(3A)", 5, "A A A | A "},
      {"(6(A,F7.4))", 14, "A F7.4 A F7.4 A F7.4 A F7.4 A F7.4 A F7.4 | A "},
      {"(8F10.8)", 10,
       "F10.8 F10.8 F10.8 F10.8 F10.8 F10.8 F10.8 F10.8 | "
       "F10.8 "},
      {" (2(a , 2f3.1 ) , A)", 8, "A F3.1 F3.1 A F3.1 F3.1 A | "},
      {"(2(2(A)))", 5, "A A A A | "},
      {"()", 2, "| | "},
      {"A", 2, "? ? "},
      {"(B)", 2, "? ? "},
      {"(F7)", 1, "? "},
      {"(F.4)", 1, "? "},
      {"(0A)", 1, "? "},
      {"(A", 2, "A ? "},
      {"(99999A)", 1, "? "},
      {"(F7.99999)", 1, "? "},
      {"((((((((((A))))))))))", 1, "? "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.format);
    EXPECT_EQ(walk(row.format, row.count), row.walk);
  }
}

}  // namespace
}  // namespace recio
