#include "recio/units.h"

#include <array>
#include <string>

#include "recio/file_names.h"
#include "recio/io_failures.h"
#include "recio/run_state.h"
#include "recio/termination.h"
#include "recio/unit_output.h"

namespace recio {

namespace {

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

// The connected unit whose file is the file `id`, or nullptr. Devices and
// the console have no file and are never the same file as another unit.
UnitRecord* unit_holding(FileId id) {
  RunState& state = run_state();
  if (id == FileId{}) return nullptr;  // an identity the system did not give
  for (std::size_t i = 0; i < UnitTable::kSlots; ++i) {
    UnitRecord* u = state.units.slot(i);
    if (u && u->stream == Stream::handle &&
        state.platform.identity(u->handle) == id) {
      return u;
    }
  }
  return nullptr;
}

// Opens the file first, because only an open file tells its identity: the
// same file may be written with another path or through a link. A file the
// unit holds already keeps its connection; one that another unit holds is
// refused (F6413). Either way the handle just opened is closed again.
void open_file_unit(int unit, const std::string& name) {
  Platform& platform = run_state().platform;
  bool create = !platform.exists(name);
  Opened opened = open_file(name, create);
  UnitRecord* holder = unit_holding(platform.identity(opened.handle));
  if (holder != nullptr) {
    platform.close(opened.handle);
    if (holder->number == unit) return;
    fail_run(kConnectedToAnotherUnit, Statement::open, name);
  }
  // Another file on the unit is closed first and kept. Should writing out
  // its buffer fail, the run ends with the new handle still open; the
  // process releases it as it ends.
  close_unit(unit);
  connect_file(unit, name, create, opened);
}

Stream stream_of(Device device) {
  switch (device) {
    case Device::console:
      return Stream::console;
    case Device::error:
      return Stream::error;
    default:
      return Stream::null;
  }
}

// A device is a terminal: records with line control, each device unit with
// a pending-line mark of its own. A unit already on the same device keeps
// its connection, and with it its mark.
void connect_device(int unit, const ResolvedName& resolved) {
  Stream stream = stream_of(resolved.device);
  if (UnitRecord* connected = run_state().units.find(unit)) {
    if (connected->stream == stream) return;
    close_unit(unit);
  }
  UnitRecord* u = run_state().units.add(unit);
  if (u == nullptr) fail_memory();
  u->name = resolved.name;
  u->kind = UnitKind::terminal;
  u->stream = stream;
  u->capacity = kTerminalBuffer;
  u->carriage_control = true;
}

}  // namespace

void open_unit(int unit, std::string_view name) {
  ResolvedName resolved = resolve_name(unit, trimmed_name(name));
  if (resolved.device == Device::none) {
    open_file_unit(unit, resolved.name);
  } else {
    connect_device(unit, resolved);
  }
}

void close_unit(int unit) {
  RunState& state = run_state();
  UnitRecord* u = state.units.find(unit);
  if (u == nullptr || unit == kConsoleUnit) return;
  if (u->writing_mode) write_out(*u, Statement::close);
  if (u->stream == Stream::handle) state.platform.close(u->handle);
  state.units.remove(unit);
}

void close_all_units() {
  RunState& state = run_state();
  for (std::size_t i = 0; i < UnitTable::kSlots; ++i) {
    UnitRecord* u = state.units.slot(i);
    if (u && u->number != kConsoleUnit) close_unit(u->number);
  }
}

InputRecords unit_source(int unit) {
  return InputRecords(run_state().units.find(unit));
}

std::string_view unit_file_name(int unit) {
  UnitRecord* u = run_state().units.find(unit);
  if (u == nullptr) return {};
  return u->name;
}

}  // namespace recio
