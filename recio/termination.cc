#include "recio/termination.h"

#include <cstdlib>

#include "recio/run_state.h"

namespace recio {

namespace {

void put_stdout(std::string_view bytes) {
  run_state().platform.write_stdout(bytes.data(), bytes.size());
}

void put_stderr(std::string_view bytes) {
  run_state().platform.write_stderr(bytes.data(), bytes.size());
}

// The platform ends the process or unwinds to a harness; one that returned
// would break its contract, and the run must not go on after its end.
[[noreturn]] void exit_process(int status) {
  run_state().platform.exit_process(status);
  std::abort();
}

bool names_a_file(Statement statement) {
  return statement != Statement::math && statement != Statement::memory;
}

// The exit hook: closes every connected unit (their buffers are written
// out), ends a still open console line, and ends the process. A failure
// while it runs is reported and the hook goes on; the run then ends with
// status 1, even if it was stopping normally, because a file has lost bytes.
[[noreturn]] void exit_through_hook(int status) {
  RunState& state = run_state();
  state.exit_hook_running = true;
  if (state.close_units != nullptr) state.close_units();
  if (console_line_pending()) put_stdout("\r\n");
  exit_process(state.failed_in_exit_hook ? 1 : status);
}

// A failure that cannot return to the hook ends the process where it is:
// the run ends exactly once.
[[noreturn]] void end_run(int status) {
  if (run_state().exit_hook_running) exit_process(1);
  exit_through_hook(status);
}

}  // namespace

bool console_line_pending() {
  const UnitRecord* console = run_state().console;
  return console != nullptr && console->pending_line;
}

void write_failure_report(const Failure& failure, Statement statement,
                          std::string_view file_name) {
  put_stderr("\r\nrun-time error ");
  put_stderr(failure.number);
  put_stderr(statement_text(statement));
  if (names_a_file(statement)) {
    put_stderr(file_name);
    put_stderr(failure.message.empty() ? ")\r\n" : ")\r\n- ");
  }
  put_stderr(failure.message);
  put_stderr("\r\n");
}

void fail_or_report(const Failure& failure, Statement statement,
                    std::string_view file_name) {
  RunState& state = run_state();
  if (!state.exit_hook_running) fail_run(failure, statement, file_name);
  write_failure_report(failure, statement, file_name);
  state.failed_in_exit_hook = true;
}

void stop_run() {
  if (console_line_pending()) put_stdout("\r\n");
  put_stdout("Stop - Program terminated.\r\n");
  end_run(0);
}

void fail_run(const Failure& failure, Statement statement,
              std::string_view file_name) {
  write_failure_report(failure, statement, file_name);
  end_run(1);
}

void fail_math(const Failure& failure) {
  fail_run(failure, Statement::math, "");
}

void fail_case(std::string_view reason) {
  put_stderr("\r\n");
  put_stderr(reason);
  put_stderr("\r\n");
  end_run(1);
}

}  // namespace recio
