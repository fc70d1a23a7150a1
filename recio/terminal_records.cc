#include "recio/terminal_records.h"

#include <cstring>

#include "recio/io_failures.h"
#include "recio/unit_output.h"
#include "recio/unit_record.h"

namespace recio {

namespace {

constexpr std::string_view kNewPage("\r\n\f\r \r", 6);

// Writes out what the buffer holds as the next piece of the record. Before
// the first piece comes the line control of the record's first character,
// which is not printed.
void write_piece(UnitRecord& u) {
  char out[kNewPage.size() + kTerminalBuffer];
  std::size_t size = 0;
  std::string_view text(u.buffer, u.position);
  if (!u.control_applied) {
    char control = text.empty() ? ' ' : text.front();
    std::string_view control_bytes = line_control(control, u.pending_line);
    std::memcpy(out, control_bytes.data(), control_bytes.size());
    size = control_bytes.size();
    if (!text.empty()) text.remove_prefix(1);
    u.control_applied = true;
    u.pending_line = true;
  }
  std::memcpy(out + size, text.data(), text.size());
  size += text.size();
  u.position = 0;
  if (size == 0) return;
  Status status = write_stream(u, out, size);
  if (status != Status::ok) write_refused(u, Statement::write, status);
}

}  // namespace

std::string_view line_control(char control, bool pending_line) {
  switch (control) {
    case '+':
      return "\r";
    case '0':
      return pending_line ? "\r\n\r\n" : "\r\n";
    case '1':
      return kNewPage;
    default:
      return pending_line ? "\r\n" : "";
  }
}

void put_terminal_bytes(UnitRecord& u, std::string_view bytes) {
  fill_buffer(u, bytes, write_piece);
}

void end_terminal_record(UnitRecord& u) {
  if (!u.control_applied || u.position > 0) write_piece(u);
  u.control_applied = false;
}

}  // namespace recio
