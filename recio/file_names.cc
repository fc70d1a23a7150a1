#include "recio/file_names.h"

#include "recio/run_state.h"
#include "recio/termination.h"

namespace recio {

namespace {

struct DeviceName {
  std::string_view stem;
  Device device;
};

constexpr DeviceName kDeviceNames[] = {
    {"CON", Device::console},      {"USER", Device::console},
    {"ERR", Device::error},        {"NUL", Device::null},
    {"PRN", Device::unavailable},  {"LPT1", Device::unavailable},
    {"LPT2", Device::unavailable}, {"LPT3", Device::unavailable},
    {"LPT4", Device::unavailable}, {"COM1", Device::unavailable},
    {"COM2", Device::unavailable}, {"COM3", Device::unavailable},
    {"COM4", Device::unavailable}, {"AUX", Device::unavailable},
    {"LINE", Device::unavailable},
};

// An answer is held in one character more than a name before its leading
// blanks are dropped: one leading blank does not shorten the name.
constexpr std::size_t kMaxAnswer = kMaxName + 1;

// ASCII letters only: a name is compared byte for byte, whatever the locale.
char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_ignoring_case(std::string_view a, std::string_view upper_b) {
  if (a.size() != upper_b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper_b[i]) return false;
  }
  return true;
}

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
    fail_run(kEndOfFileEncountered, Statement::open, "");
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

std::string_view trimmed_name(std::string_view name) {
  name = name.substr(0, kMaxName);
  std::size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = name.find_last_not_of(' ');
  return name.substr(first, last - first + 1);
}

std::string_view name_stem(std::string_view name) {
  return name.substr(0, name.rfind('.'));
}

Device device_of(std::string_view name) {
  std::string_view stem = name_stem(name);
  bool extension = stem.size() < name.size();
  for (const DeviceName& known : kDeviceNames) {
    if (!same_ignoring_case(stem, known.stem)) continue;
    char first = known.stem.front();
    if (extension && (first == 'E' || first == 'L' || first == 'U')) {
      return Device::none;
    }
    return known.device;
  }
  return Device::none;
}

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

ResolvedName resolve_name(int unit, std::string_view trimmed) {
  std::string name =
      trimmed.empty() ? name_for_blank(unit) : std::string(trimmed);
  Device device = device_of(name);
  if (device == Device::unavailable) {
    fail_run(kNoSuchDevice, Statement::open, name);
  }
  if (device != Device::none) name = std::string(name_stem(name));
  return {name, device};
}

}  // namespace recio
