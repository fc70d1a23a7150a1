#include "recio/run.h"

#include <cassert>

#include "recio/run_state.h"
#include "recio/units.h"

namespace recio {

namespace {

RunState* active = nullptr;

// The console is a terminal from the start: standard output for writing,
// standard input for reading, records with line control.
UnitRecord* connect_console(UnitTable& units) {
  UnitRecord* console = units.add(kConsoleUnit);
  assert(console != nullptr);  // the first slot of an empty table
  console->name = "CON";
  console->kind = UnitKind::terminal;
  console->stream = Stream::console;
  console->capacity = kTerminalBuffer;
  console->carriage_control = true;
  return console;
}

}  // namespace

Run::Run(Platform& platform) : state_(std::make_unique<RunState>(platform)) {
  assert(active == nullptr);
  active = state_.get();
  state_->console = connect_console(state_->units);
  state_->close_units = close_all_units;
}

// A run that ends normally has closed its units in the exit hook; one given
// up without an end (a test, a harness) releases the handles it still holds.
Run::~Run() {
  for (std::size_t i = 0; i < UnitTable::kSlots; ++i) {
    UnitRecord* u = state_->units.slot(i);
    if (u && u->stream == Stream::handle) state_->platform.close(u->handle);
  }
  active = nullptr;
}

RunState& run_state() { return *active; }

}  // namespace recio
