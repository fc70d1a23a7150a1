#include "recio/input_records.h"

#include <algorithm>
#include <cstring>

#include "recio/run_state.h"
#include "recio/termination.h"
#include "recio/unit_output.h"
#include "recio/unit_record.h"

namespace recio {

int InputRecords::peek() {
  if (failed_) return kReadFailed;
  if (!available()) {
    if (failed_) return kReadFailed;
    // The data ended: inside a record that is its end, at the start of one
    // there is no record left.
    return record_started_ ? kRecordEnd : kEndOfFile;
  }
  char byte = unit_.buffer[unit_.position];
  if (byte == '\n' || byte == '\r') return kRecordEnd;
  return static_cast<unsigned char>(byte);
}

void InputRecords::advance() {
  int next = peek();
  if (next >= 0) {
    ++unit_.position;
    record_started_ = true;
  } else if (next == kRecordEnd) {
    skip_rest_of_record();
  }
}

void InputRecords::reset() {
  record_started_ = false;
  failed_ = false;
  console_line_.clear();
}

// Bytes after a CR are no data, so the skip runs to the LF whatever ended
// the data.
void InputRecords::skip_rest_of_record() {
  while (available()) {
    if (unit_.buffer[unit_.position++] == '\n') break;
  }
  record_started_ = false;
}

bool InputRecords::available() {
  if (unit_.position < unit_.fill) return true;
  if (unit_.writing_mode) leave_writing_mode(unit_, Statement::read);
  if (unit_.end_of_file_seen) return false;
  long count = refill();
  if (count < 0) {
    failed_ = true;
    return false;
  }
  if (count == 0) {
    unit_.end_of_file_seen = true;
    return false;
  }
  return true;
}

long InputRecords::refill() {
  Platform& platform = run_state().platform;
  std::size_t count = 0;
  switch (unit_.stream) {
    case Stream::handle: {
      ReadResult result =
          platform.read(unit_.handle, unit_.buffer, unit_.capacity);
      if (result.status != Status::ok) return -1;
      count = result.count;
      break;
    }
    case Stream::console: {
      if (console_line_.empty()) {
        bool ended = false;
        std::string line = platform.read_stdin_line(ended);
        if (ended) return 0;
        console_line_ = line + '\n';
      }
      count = std::min(unit_.capacity, console_line_.size());
      std::memcpy(unit_.buffer, console_line_.data(), count);
      console_line_.erase(0, count);
      break;
    }
    case Stream::error:
      return -1;
    case Stream::null:
      break;
  }
  unit_.position = 0;
  unit_.fill = count;
  unit_.file_position += count;
  return static_cast<long>(count);
}

}  // namespace recio
