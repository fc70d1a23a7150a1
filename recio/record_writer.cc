#include "recio/record_writer.h"

#include <cstdlib>

#include "recio/run_state.h"
#include "recio/terminal_records.h"
#include "recio/termination.h"
#include "recio/text/fixed_field.h"
#include "recio/text/format_walker.h"
#include "recio/unit_output.h"

namespace recio {

namespace {

// Formats are written in the program: one that cannot transfer its items is
// a bug of the caller, not a failure of the run, and it stops the process
// at once.
[[noreturn]] void format_bug(std::string_view format) {
  std::string text = "\r\nwrite_formatted: format \"" + std::string(format) +
                     "\" does not fit its items\r\n";
  run_state().platform.write_stderr(text.data(), text.size());
  std::abort();
}

void put(UnitRecord& u, std::string_view bytes) {
  if (u.carriage_control) {
    put_terminal_bytes(u, bytes);
  } else {
    put_file_bytes(u, bytes);
  }
}

void end_record(UnitRecord& u) {
  if (u.carriage_control) {
    end_terminal_record(u);
  } else {
    end_file_record(u);
  }
}

// The next descriptor that transfers an item; a used-up format ends the
// record and starts the next one from the beginning of the format.
Descriptor next_descriptor(UnitRecord& u, FormatWalker& walker,
                           std::string_view format) {
  Descriptor d = walker.next();
  if (d.kind == Descriptor::Kind::end_of_format) {
    end_record(u);
    d = walker.next();
  }
  // A second end in a row: the format has nothing to transfer an item with.
  if (d.kind == Descriptor::Kind::end_of_format ||
      d.kind == Descriptor::Kind::malformed) {
    format_bug(format);
  }
  return d;
}

}  // namespace

void write_formatted(int unit, std::string_view format,
                     std::span<const Item> items) {
  UnitRecord* u = run_state().units.find(unit);
  if (u == nullptr) {
    fail_run(kUnitNotConnected, Statement::write, "");
  }
  FormatWalker walker(format);
  if (walker.malformed()) format_bug(format);
  begin_writing(*u);
  for (const Item& item : items) {
    Descriptor d = next_descriptor(*u, walker, format);
    if (d.kind == Descriptor::Kind::text && item.is_text) {
      put(*u, item.text);
    } else if (d.kind == Descriptor::Kind::fixed && !item.is_text) {
      put(*u, fixed_field(item.value, d.width, d.decimals));
    } else {
      format_bug(format);
    }
  }
  end_record(*u);
}

}  // namespace recio
