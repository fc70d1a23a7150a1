#include "recio/run.h"

#include <cassert>

#include "recio/fp_environment.h"
#include "recio/run_state.h"
#include "recio/units.h"

namespace recio {

namespace {

Run* active = nullptr;

// The console is a terminal from the start: standard output for writing,
// standard input for reading, records with line control.
void connect_console(UnitTable& units) {
  UnitRecord* console = units.add(kConsoleUnit);
  assert(console != nullptr);  // the first slot of an empty table
  console->name = "CON";
  console->kind = UnitKind::terminal;
  console->stream = Stream::console;
  console->capacity = kTerminalBuffer;
  console->carriage_control = true;
}

}  // namespace

Run::Run(Platform& platform)
    : platform_(platform), state_(new RunState(platform)) {
  assert(active == nullptr);
  active = this;
  init_floating_point();
  connect_console(state_->units);
}

// A run that ends normally has closed its units in the exit hook; one given
// up without an end (a test, a harness) releases the handles it still holds.
Run::~Run() {
  for (std::size_t i = 0; i < UnitTable::kSlots; ++i) {
    UnitRecord* u = state_->units.slot(i);
    if (u && u->stream == Stream::handle) platform_.close(u->handle);
  }
  delete state_;
  active = nullptr;
}

Run& active_run() { return *active; }

RunState& run_state() { return active->state(); }

}  // namespace recio
