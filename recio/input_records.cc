/*
 * Cuts a unit's buffered bytes into records for the readers. peek and advance look at and step
 * over one byte, available refills the buffer through refill when it runs out, and
 * skip_rest_of_record drops the tail of a record up to its LF. All reading state (buffer,
 * position, fill and the failed, record_started and end_of_file_seen flags) lives in the
 * UnitRecord, so the next InputRecords made on the same unit carries on where the last one
 * stopped.
 */
#include "recio/input_records.h"

#include <algorithm>
#include <cstring>

#include "recio/run_state.h"
#include "recio/termination.h"
#include "recio/unit_output.h"
#include "recio/unit_record.h"

namespace recio {

int InputRecords::peek() {
  if (unit_ == nullptr || unit_->input.failed) return kReadFailed;
  if (!available()) {
    // available may have just marked the input failed, so the check is repeated before a record
    // end is told apart from the end of the file.
    if (unit_->input.failed) return kReadFailed;
    // The data ended: inside a record that is its end, at the start of one
    // there is no record left.
    return unit_->input.record_started ? kRecordEnd : kEndOfFile;
  }
  char byte = unit_->buffer[unit_->position];
  if (byte == '\n' || byte == '\r') return kRecordEnd;
  // The unsigned cast keeps bytes above 0x7F in 128 to 255, so advance can tell a data byte from
  // the negative markers by its sign.
  return static_cast<unsigned char>(byte);
}

void InputRecords::advance() {
  int next = peek();
  if (next >= 0) {
    ++unit_->position;
    // Once a byte of the record is taken, data ending inside it reads as a record end rather than
    // as the end of the file.
    unit_->input.record_started = true;
  } else if (next == kRecordEnd) {
    // At the end of the file or after a failure nothing moves, so peek keeps giving the same
    // marker.
    skip_rest_of_record();
  }
}

// Bytes after a CR are no data, so the skip runs to the LF whatever ended
// the data.
void InputRecords::skip_rest_of_record() {
  while (available()) {
    if (unit_->buffer[unit_->position++] == '\n') break;
  }
  // Cleared so that data ending right after this record reads as the end of the file, not as one
  // more empty record.
  unit_->input.record_started = false;
}

bool InputRecords::available() {
  UnitRecord& unit = *unit_;
  if (unit.position < unit.fill) return true;
  // Writing mode is left before any refill and before the end-of-file check, so a read right after
  // a write always switches the unit over.
  if (unit.writing_mode) leave_writing_mode(unit, Statement::read);
  if (unit.end_of_file_seen) return false;
  long count = refill();
  if (count < 0) {
    unit.input.failed = true;
    return false;
  }
  if (count == 0) {
    unit.end_of_file_seen = true;
    return false;
  }
  return true;
}

long InputRecords::refill() {
  UnitRecord& unit = *unit_;
  std::string& console_line = unit.input.console_line;
  Platform& platform = run_state().platform;
  std::size_t count = 0;
  switch (unit.stream) {
    case Stream::handle: {
      ReadResult result =
          platform.read(unit.handle, unit.buffer, unit.capacity);
      if (result.status != Status::ok) return -1;
      count = result.count;
      break;
    }
    case Stream::console: {
      // One stdin line is taken only when none is pending, and an LF is added so that it ends a
      // record. For example, a line of 1500 bytes with a capacity of 1024 gives one refill of 1024
      // bytes and a second of 477.
      if (console_line.empty()) {
        bool ended = false;
        std::string line = platform.read_stdin_line(ended);
        if (ended) return 0;
        console_line = line + '\n';
      }
      count = std::min(unit.capacity, console_line.size());
      std::memcpy(unit.buffer, console_line.data(), count);
      console_line.erase(0, count);
      break;
    }
    case Stream::error:
      return -1;
    case Stream::null:
      // The count stays 0, so a null stream always reads as the end of the data.
      break;
  }
  unit.position = 0;
  unit.fill = count;
  unit.file_position += count;
  return static_cast<long>(count);
}

}  // namespace recio
