// kovren on an arbitrary control file while one kind of system call fails,
// run in memory. The first three bytes choose the fault: the kind of call
// (open, read, write, truncate, console write), which call of that kind
// fails first, the status it fails with, and whether every later call of
// the kind fails too. The rest is the control file; a file OLD.TXT exists
// besides it, so that a case naming it cuts it.
//
// The run must end well (run_checks.h) and release every file. Only a
// refused write loses bytes, a block of 1024 at a time: every file holds
// whole records or, after a write fault, whole blocks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/program_fuzz.h"
#include "fuzz/run_checks.h"
#include "memory_run/memory_run.h"
#include "recio/memory/memory_platform.h"

namespace {

using Call = recio::MemoryPlatform::Call;
using recio::Status;

constexpr Call kCalls[] = {Call::open, Call::read, Call::write, Call::truncate,
                           Call::stdout_write};
constexpr Status kStatuses[] = {Status::not_found,     Status::access_denied,
                                Status::exists,        Status::bad_name,
                                Status::too_many_open, Status::disk_full,
                                Status::broken_pipe,   Status::io_error};
constexpr std::size_t kBlock = 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 3) return 0;
  const Call kind = kCalls[data[0] % std::size(kCalls)];
  const int n = 1 + data[1] % 32;
  const Status status = kStatuses[(data[2] & 0x7f) % std::size(kStatuses)];
  const bool from_then_on = (data[2] & 0x80) != 0;
  std::string_view control(reinterpret_cast<const char*>(data) + 3, size - 3);

  recio::MemoryPlatform platform;
  platform.add_file("KOVREN.DAT", std::string(control));
  platform.add_file("OLD.TXT", std::string(3000, 'o'));
  platform.fail_call(kind, n, status, from_then_on);
  memory_run::RunOutcome outcome = memory_run::run_program(
      memory_run::ProgramName::kovren, platform, fuzz::kCasesPerInput);
  if (outcome.ended()) {
    // A console that refuses its bytes loses the stop line with them.
    std::string out = kind == Call::stdout_write ? "" : platform.stdout_bytes();
    std::string problem =
        fuzz::ending_problem(outcome.status, out, platform.stderr_bytes());
    fuzz::check(problem.empty() || (kind == Call::stdout_write &&
                                    problem.starts_with("status 0 without")),
                problem, platform.stderr_bytes());
  }
  fuzz::check(platform.open_handles() == 0, "a file left open");
  for (const std::string& name : platform.file_names()) {
    if (name == "KOVREN.DAT" || name == "OLD.TXT") continue;
    const std::string& file = platform.file(name);
    bool whole = fuzz::records_problem(file).empty() ||
                 (kind == Call::write && file.size() % kBlock == 0);
    fuzz::check(whole, "a file cut inside a record", name);
  }
  return 0;
}
