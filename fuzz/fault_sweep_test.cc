// Every system call of a whole run failing in turn, SQLite style: for each
// kind of call (open, read, write, truncate, console write) and every N over
// a run of a small two-case control file, call N fails once, or fails with
// every call of its kind from then on. Each run must end with the stop
// message and the output of a run without faults, or with one well-formed
// report, every record written before the failure still in its file.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "fuzz/run_checks.h"
#include "memory_run/memory_run.h"
#include "recio/memory/memory_platform.h"

namespace fuzz {
namespace {

using Call = recio::MemoryPlatform::Call;
using recio::Status;

constexpr int kAnyNumberOfCases = 100;
constexpr std::size_t kBlock = 1024;
const std::string kOldContents(9000, 'o');

// The second case's comment spans a block boundary, so that the second read
// of the control file comes in the middle of that case; its output file
// exists and is longer than the new output, so that the first write cuts it.
std::string control_file() {
  return "OUT1.TXT\nRING ONE\nfirst comment\n1.0 2.0 0.5 0.1 10.0\n"
         "OUT2.TXT\nRING TWO\n" +
         std::string(1500, 'c') + "\n0.5, 1.7, 0.2, 0.2, 0.0\n";
}

struct Outcome {
  int status = -1;
  std::string out, err;
  std::map<std::string, std::string> files;  // the output files there are
};

Outcome run_with_fault(Call kind, int n, Status status, bool from_then_on) {
  recio::MemoryPlatform platform;
  platform.add_file("KOVREN.DAT", control_file());
  platform.add_file("OUT2.TXT", kOldContents);
  if (n > 0) platform.fail_call(kind, n, status, from_then_on);
  Outcome outcome;
  outcome.status = memory_run::run_program(memory_run::ProgramName::kovren,
                                           platform, kAnyNumberOfCases)
                       .status;
  outcome.out = platform.stdout_bytes();
  outcome.err = platform.stderr_bytes();
  for (const char* name : {"OUT1.TXT", "OUT2.TXT"}) {
    if (platform.exists(name)) outcome.files[name] = platform.file(name);
  }
  EXPECT_EQ(platform.open_handles(), 0);
  return outcome;
}

int calls_of_clean_run(Call kind) {
  recio::MemoryPlatform platform;
  platform.add_file("KOVREN.DAT", control_file());
  platform.add_file("OUT2.TXT", kOldContents);
  memory_run::run_program(memory_run::ProgramName::kovren, platform,
                          kAnyNumberOfCases);
  return platform.calls(kind);
}

struct FaultKind {
  const char* name;
  Call kind;
  Status status;
  // The failure numbers the first report may give. An open refused once
  // falls back to read-only access, and the first write to that unit is
  // then refused (F6421).
  std::vector<std::string> numbers;
};

const FaultKind kFaultKinds[] = {
    {"open", Call::open, Status::too_many_open, {"F6417", "F6421"}},
    {"read", Call::read, Status::io_error, {"F6500"}},
    {"write", Call::write, Status::disk_full, {"F6422"}},
    {"truncate", Call::truncate, Status::access_denied, {"F6421"}},
    // A console whose reader has gone away loses its bytes; the run goes on.
    {"console", Call::stdout_write, Status::broken_pipe, {}},
};

// An output file after a failure: untouched (missing, or the old contents
// of OUT2.TXT), complete, or cut short. A write refused loses its block and
// keeps the blocks before it; any other failure comes before the table, and
// the exit hook writes out the title record.
::testing::AssertionResult kept_what_was_written(const Outcome& faulty,
                                                 const std::string& name,
                                                 const Outcome& clean,
                                                 Call kind) {
  auto it = faulty.files.find(name);
  if (it == faulty.files.end()) return ::testing::AssertionSuccess();
  const std::string& file = it->second;
  const std::string& complete = clean.files.at(name);
  if (file == complete || (name == "OUT2.TXT" && file == kOldContents) ||
      file.empty()) {
    return ::testing::AssertionSuccess();
  }
  if (!complete.starts_with(file)) {
    return ::testing::AssertionFailure()
           << name << " is no prefix of its output";
  }
  bool whole_blocks = kind == Call::write && file.size() % kBlock == 0;
  bool title_alone = kind != Call::write && file.size() == 82;
  if (whole_blocks || title_alone) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << name << " cut after " << file.size() << " bytes";
}

TEST(FaultSweep, EveryCallOfAWholeRunFailing) {
  const Outcome clean = run_with_fault(Call::open, 0, Status::ok, false);
  ASSERT_EQ(clean.status, 0);
  ASSERT_EQ(ending_problem(clean.status, clean.out, clean.err), "");
  ASSERT_EQ(clean.files.at("OUT1.TXT").size(), 81u * 82u);
  ASSERT_EQ(clean.files.at("OUT2.TXT").size(), 81u * 82u);
  int failed_runs = 0;
  for (const FaultKind& fault : kFaultKinds) {
    const int calls = calls_of_clean_run(fault.kind);
    ASSERT_GT(calls, 0) << fault.name;
    for (bool from_then_on : {false, true}) {
      for (int n = 1; n <= calls + 1; ++n) {
        SCOPED_TRACE(::testing::Message()
                     << fault.name << " call " << n << " of " << calls
                     << (from_then_on ? ", and every later one" : ", once"));
        Outcome run = run_with_fault(fault.kind, n, fault.status, from_then_on);
        if (fault.kind == Call::stdout_write) {
          EXPECT_EQ(run.status, 0);
          EXPECT_EQ(run.err, "");
          EXPECT_EQ(run.files, clean.files);
          continue;
        }
        EXPECT_EQ(ending_problem(run.status, run.out, run.err), "");
        if (run.status == 0) {
          EXPECT_EQ(run.files, clean.files);
          continue;
        }
        ++failed_runs;
        EXPECT_EQ(run.err.find("run-time error", 3), std::string::npos)
            << "more than one report: " << run.err;
        std::string number = run.err.substr(17, 5);
        EXPECT_NE(std::find(fault.numbers.begin(), fault.numbers.end(), number),
                  fault.numbers.end())
            << run.err;
        for (const char* name : {"OUT1.TXT", "OUT2.TXT"}) {
          EXPECT_TRUE(kept_what_was_written(run, name, clean, fault.kind));
        }
        // A case starts only after the one before it is complete.
        if (run.files.count("OUT2.TXT") &&
            run.files["OUT2.TXT"] != kOldContents) {
          EXPECT_EQ(run.files["OUT1.TXT"], clean.files.at("OUT1.TXT"));
        }
      }
    }
  }
  EXPECT_GT(failed_runs, 40);
}

}  // namespace
}  // namespace fuzz
