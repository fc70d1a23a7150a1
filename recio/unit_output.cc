/*
 * Moves a unit's output through its fixed buffer: begin_writing cuts a file at its read position
 * and enters writing mode, the put functions fill the buffer, and write_out hands each full or
 * pending block to write_stream, which picks the platform call by the unit's stream. The same
 * position, fill and file_position fields serve reading and writing, so switching modes must first
 * settle them.
 */
#include "recio/unit_output.h"

#include <algorithm>
#include <cstring>

#include "recio/io_failures.h"
#include "recio/run_state.h"
#include "recio/unit_record.h"

namespace recio {

namespace {

// The offset of the next byte to read: the buffer still holds the bytes
// from `position` to `fill` that the reader has not taken.
std::uint64_t current_position(const UnitRecord& u) {
  // Example: file_position 2048, fill 1024, position 100 gives 1124, the offset of the first byte
  // not yet taken.
  return u.file_position - (u.fill - u.position);
}

void cut_file(UnitRecord& u) {
  Platform& platform = run_state().platform;
  std::uint64_t at = current_position(u);
  if (u.regular) {
    Status status = platform.truncate(u.handle, at);
    // Truncation leaves the handle where it was, at file_position, so a seek is needed only when
    // bytes had been read ahead into the buffer.
    if (status == Status::ok && at != u.file_position) {
      status = platform.seek(u.handle, at);
    }
    if (status != Status::ok) write_refused(u, Statement::write, status);
  }
  u.position = 0;
  u.fill = 0;
  u.file_position = at;
}

}  // namespace

void begin_writing(UnitRecord& u) {
  if (u.access == Access::read_only) {
    write_refused(u, Statement::write, Status::access_denied);
  }
  // Terminal units and files already in writing mode skip the cut, but the read-only check still
  // runs for them.
  if (u.kind != UnitKind::file || u.writing_mode) return;
  cut_file(u);
  u.writing_mode = true;
  u.end_of_file_seen = false;
  u.input = InputState{};
}

void fill_buffer(UnitRecord& u, std::string_view bytes,
                 void (*write_full)(UnitRecord& u)) {
  while (!bytes.empty()) {
    // The copy takes only the free room, and a full buffer is written out before the next pass, so
    // position never passes capacity.
    std::size_t count = std::min(bytes.size(), u.capacity - u.position);
    std::memcpy(u.buffer + u.position, bytes.data(), count);
    u.position += count;
    bytes.remove_prefix(count);
    if (u.position == u.capacity) write_full(u);
  }
}

void put_file_bytes(UnitRecord& u, std::string_view bytes) {
  fill_buffer(u, bytes,
              [](UnitRecord& full) { write_out(full, Statement::write); });
}

void end_file_record(UnitRecord& u) { put_file_bytes(u, "\r\n"); }

void write_out(UnitRecord& u, Statement statement) {
  std::size_t held = u.position;
  if (held == 0) return;
  u.position = 0;
  Status status = write_stream(u, u.buffer, held);
  if (status != Status::ok) {
    write_refused(u, statement, status);
    return;
  }
  u.file_position += held;
}

void leave_writing_mode(UnitRecord& u, Statement statement) {
  write_out(u, statement);
  u.writing_mode = false;
  u.fill = 0;
}

Status write_stream(UnitRecord& u, const char* data, std::size_t size) {
  Platform& platform = run_state().platform;
  switch (u.stream) {
    case Stream::handle:
      return platform.write(u.handle, data, size);
    case Stream::console:
      return platform.write_stdout(data, size);
    case Stream::error:
      return platform.write_stderr(data, size);
    case Stream::null:
      return Status::ok;
  }
  return Status::io_error;
}

}  // namespace recio
