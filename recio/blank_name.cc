#include "recio/blank_name.h"

#include <string_view>

#include "recio/failure_report.h"
#include "recio/read_status.h"
#include "recio/resolve_name.h"
#include "recio/run_state.h"
#include "recio/termination.h"

namespace recio {

namespace {

constexpr std::size_t kMaxAnswer = 260;

void put_stdout(std::string_view bytes) {
  run_state().platform.write_stdout(bytes.data(), bytes.size());
}

// The pending console line is ended for the question, but its mark stays:
// the next console record still begins with the line end of its control.
void ask(int unit) {
  if (console_line_pending()) put_stdout("\r\n");
  put_stdout("File name missing or blank - please enter file name\r\nUNIT ");
  put_stdout(std::to_string(unit));
  put_stdout("? ");
}

// The answer to one question, trimmed; empty when it holds no name.
std::string answer(int unit) {
  ask(unit);
  bool ended = false;
  std::string line = run_state().platform.read_stdin_line(ended);
  if (ended) {
    fail_run(kEndOfFileEncountered.number, Statement::open, "",
             kEndOfFileEncountered.message);
  }
  std::string_view text(line);
  text = text.substr(0, text.find('\r')).substr(0, kMaxAnswer);
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // Leading blanks are no part of the name; the rest is held to the length
  // of any name.
  return std::string(trimmed_name(text.substr(first)));
}

}  // namespace

std::string name_for_blank(int unit) {
  RunState& state = run_state();
  const std::vector<std::string>& arguments = state.platform.arguments();
  if (state.arguments_used < arguments.size()) {
    return std::string(trimmed_name(arguments[state.arguments_used++]));
  }
  std::string name;
  while (name.empty()) name = answer(unit);
  return name;
}

}  // namespace recio
