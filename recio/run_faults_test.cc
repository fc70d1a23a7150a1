// Every failure of every system call in a whole small run of the record
// layer, with each status a call can fail with: the run ends with the stop
// message and complete output, or with exactly one well-formed report whose
// number the failure table gives to its statement, and every block written
// before it still in its file. (The whole programs meet one status per kind
// of call in fuzz/fault_sweep_test.cc.)
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "recio/failures/failure_table.h"
#include "recio/record_reader.h"
#include "recio/record_writer.h"
#include "recio/termination.h"
#include "recio/testing/run_fixture.h"
#include "recio/text/fixed_field.h"
#include "recio/units.h"

namespace recio {
namespace {

using Call = MemoryPlatform::Call;

constexpr std::size_t kBlock = 1024;
const std::string kTitle = "TITLE\r\n";
// The console of a complete run: the title record without its line control,
// the stop line after the line end of the pending record, and the line end
// of the exit hook.
const std::string kConsole = "ITLE\r\nStop - Program terminated.\r\n\r\n";

std::vector<Item> table() {
  std::vector<Item> items;
  items.reserve(640);
  for (int i = 0; i < 640; ++i) items.emplace_back(0.0015f * float(i));
  return items;
}

std::string expected_output() {
  std::string bytes = kTitle;
  for (int i = 0; i < 640; ++i) {
    bytes += fixed_field(0.0015f * float(i), 10, 8);
    if (i % 8 == 7) bytes += "\r\n";
  }
  return bytes;
}

// True when the report's number is one that the failure table gives to the
// statement it names.
bool number_of_its_statement(const std::string& report) {
  const std::string number = report.substr(17, 5);
  for (Statement statement : kStatements) {
    if (report.compare(22, statement_text(statement).size(),
                       statement_text(statement)) != 0) {
      continue;
    }
    for (const Failure& failure : all_failures()) {
      if (failure.number == number && failure.reported_by(statement)) {
        return true;
      }
    }
  }
  return false;
}

// The output file after a failure: untouched, or what was written before the
// failure. A refused write loses its block and keeps the blocks before it;
// any other failure comes before the table is written, and the exit hook
// writes out the title.
bool kept_what_was_written(const std::string& out, const std::string& expected,
                           Call kind) {
  if (out == "old") return true;
  if (expected.compare(0, out.size(), out) != 0) return false;
  if (kind == Call::write) return out.size() % kBlock == 0;
  return out == kTitle;
}

// The calls of the record layer in the order of one case of the programs.
void one_case() {
  char name[40], title[5];
  open_unit(5, "IN.DAT");
  if (read_text(5, name, sizeof name, true) == EndStatus::ended) stop_run();
  open_unit(6, std::string_view(name, sizeof name));
  read_text(5, title, sizeof title, false);
  const Item title_item[] = {std::string_view(title, sizeof title)};
  write_formatted(6, "(A)", title_item);
  write_formatted(kConsoleUnit, "(A)", title_item);
  write_formatted(6, "(8F10.8)", table());
  close_unit(6);
  close_unit(5);
  stop_run();
}

class RunFaultsTest : public RunFixture {};

TEST_F(RunFaultsTest, EveryCallFailingEndsTheRunCleanly) {
  const std::regex well_formed(
      "\r\nrun-time error F[0-9]{4}: (OPEN|READ|WRITE|CLOSE)"
      "\\(((IN|OUT)\\.DAT|CON)\\)\r\n- [^\r\n]+\r\n");
  const std::string expected = expected_output();
  const Call kinds[] = {Call::open, Call::read, Call::write, Call::truncate,
                        Call::stdout_write};
  const Status statuses[] = {Status::io_error, Status::disk_full,
                             Status::access_denied};
  run.reset();
  int failed_runs = 0;
  for (Call kind : kinds) {
    for (Status status : statuses) {
      for (bool from_then_on : {false, true}) {
        for (int n = 1; n <= 10; ++n) {
          SCOPED_TRACE(::testing::Message()
                       << "call kind " << int(kind) << " #" << n << " status "
                       << int(status) << (from_then_on ? " on" : " once"));
          MemoryPlatform fresh;
          fresh.add_file("IN.DAT", "OUT.DAT\nTITLE\n");
          fresh.add_file("OUT.DAT", "old");
          fresh.fail_call(kind, n, status, from_then_on);
          int exit_status;
          {
            recio::Run fault_run(fresh);
            exit_status = run_to_end(one_case);
          }
          const std::string& out = fresh.file("OUT.DAT");
          if (exit_status == 0) {
            // A call that is never made, or that the run survives: an open
            // refused once falls back to read-only access, which suffices
            // for the control file; a console that refuses its bytes with
            // an error other than a full disk or denied access loses them.
            EXPECT_EQ(fresh.stderr_bytes(), "");
            EXPECT_EQ(out, expected) << out.size();
            if (kind != Call::stdout_write) {
              EXPECT_EQ(fresh.stdout_bytes(), kConsole);
            }
          } else {
            // A failed read, even the first of a case, is reported: only the
            // end of the control file stops the run normally.
            ASSERT_EQ(exit_status, 1);
            ++failed_runs;
            EXPECT_TRUE(std::regex_match(fresh.stderr_bytes(), well_formed))
                << fresh.stderr_bytes();
            EXPECT_TRUE(number_of_its_statement(fresh.stderr_bytes()))
                << fresh.stderr_bytes();
            EXPECT_TRUE(kept_what_was_written(out, expected, kind))
                << out.size();
          }
          EXPECT_EQ(fresh.open_handles(), 0);
        }
      }
    }
  }
  EXPECT_GT(failed_runs, 50);  // the sweep does reach the calls
}

}  // namespace
}  // namespace recio
