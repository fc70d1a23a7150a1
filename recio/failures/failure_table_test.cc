#include "recio/failures/failure_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace recio {
namespace {

// Each failure is a number of the F or M series, given to at least one
// statement, with a message of one line; no failure stands twice, so that
// each wording has one place.
TEST(FailureTable, EveryFailureIsWellFormedAndStandsOnce) {
  std::set<std::pair<std::string_view, std::string_view>> seen;
  for (const Failure& failure : all_failures()) {
    SCOPED_TRACE(std::string(failure.number) + " " +
                 std::string(failure.message));
    ASSERT_EQ(failure.number.size(), 5u);
    EXPECT_TRUE(failure.number[0] == 'F' || failure.number[0] == 'M');
    EXPECT_EQ(failure.number.find_first_not_of("0123456789", 1),
              std::string_view::npos);
    EXPECT_FALSE(failure.message.empty());
    EXPECT_EQ(failure.message.find_first_of("\r\n"), std::string_view::npos);
    bool any_statement = false;
    for (Statement statement : kStatements) {
      any_statement = any_statement || failure.reported_by(statement);
    }
    EXPECT_TRUE(any_statement);
    // Math failures belong to MATH alone, and MATH to them alone.
    EXPECT_EQ(failure.number[0] == 'M', failure.reported_by(Statement::math));
    EXPECT_TRUE(seen.insert({failure.number, failure.message}).second);
  }
}

}  // namespace
}  // namespace recio
