#include "recio/units.h"

#include <array>
#include <string>

#include "recio/io_failures.h"
#include "recio/resolve_name.h"
#include "recio/run_state.h"
#include "recio/unit_output.h"

namespace recio {

namespace {

constexpr std::size_t kMaxName = 259;

// Only the blank is trimmed; tabs belong to the name.
std::string_view trimmed_name(std::string_view name) {
  name = name.substr(0, kMaxName);
  std::size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = name.find_last_not_of(' ');
  return name.substr(first, last - first + 1);
}

struct Opened {
  Handle handle = -1;
  Access access = Access::read_write;
};

// Opens the file with the first access the system grants: read-write, then
// read-only, then write-only. A directory can be opened read-only, but it is
// no file: that attempt counts as refused access. When every attempt fails
// the report gives the cause of the last one, except that a name not found
// by any attempt is reported as not found.
Opened open_file(const std::string& name, bool create) {
  Platform& platform = run_state().platform;
  constexpr std::array<Access, 3> kOrder = {
      Access::read_write, Access::read_only, Access::write_only};
  Status cause = Status::ok;
  bool not_found = false;
  for (Access access : kOrder) {
    OpenResult result = platform.open(name, create, access);
    if (result.status == Status::ok && platform.is_directory(result.handle)) {
      platform.close(result.handle);
      result.status = Status::access_denied;
    }
    if (result.status == Status::ok) return {result.handle, access};
    cause = result.status;
    not_found = not_found || cause == Status::not_found;
  }
  fail_open(not_found ? Status::not_found : cause, name);
}

void connect_file(int unit, const std::string& name, bool created,
                  Opened opened) {
  Platform& platform = run_state().platform;
  UnitRecord* u = run_state().units.add(unit);
  if (u == nullptr) {
    platform.close(opened.handle);
    fail_memory();
  }
  u->name = name;
  u->kind = UnitKind::file;
  u->stream = Stream::handle;
  u->handle = opened.handle;
  u->access = opened.access;
  u->regular = platform.is_regular(opened.handle);
  u->capacity = kFileBuffer;
  // A file just created is empty: writing it needs no cut.
  u->writing_mode = created;
}

// Stands for a unit that is not connected: every read of it fails.
class UnconnectedSource final : public RecordSource {
 public:
  int peek() override { return kReadFailed; }
  void advance() override {}
};

}  // namespace

void open_unit(int unit, std::string_view name) {
  std::string_view trimmed = trimmed_name(name);
  ResolvedName resolved = resolve_name(unit, trimmed);
  if (UnitRecord* connected = run_state().units.find(unit)) {
    if (connected->name == resolved.file_name) return;
    close_unit(unit);
  }
  bool create = !run_state().platform.exists(resolved.file_name);
  Opened opened = open_file(resolved.file_name, create);
  connect_file(unit, resolved.file_name, create, opened);
}

void close_unit(int unit) {
  RunState& state = run_state();
  UnitRecord* u = state.units.find(unit);
  if (u == nullptr || unit == kConsoleUnit) return;
  if (u->writing_mode) write_out(*u, Statement::close);
  if (u->stream == Stream::handle) state.platform.close(u->handle);
  state.units.remove(unit);
}

RecordSource& unit_source(int unit) {
  static UnconnectedSource unconnected;
  UnitRecord* u = run_state().units.find(unit);
  if (u == nullptr) return unconnected;
  return u->input;
}

std::string_view unit_file_name(int unit) {
  UnitRecord* u = run_state().units.find(unit);
  if (u == nullptr) return {};
  return u->name;
}

}  // namespace recio
