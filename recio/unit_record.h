// The record of a connected unit: what it is connected to, its buffer and
// where the transfer stands. Used only inside the record layer.
#ifndef RECIO_UNIT_RECORD_H_
#define RECIO_UNIT_RECORD_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "recio/platform/platform.h"

namespace recio {

inline constexpr std::size_t kFileBuffer = 1024;
inline constexpr std::size_t kTerminalBuffer = 132;

// A file is a sequential text file; a terminal is the console or a device,
// whose records carry line control instead of line ends.
enum class UnitKind { file, terminal };

// Where the unit's bytes go and come from.
enum class Stream {
  handle,   // a file or device opened through the platform
  console,  // standard output for writing, standard input for reading
  error,    // standard error
  null,     // the null device: writes are discarded, reads find no data
};

// Where reading the unit's input records stands (input_records.h), kept
// from one read statement to the next.
struct InputState {
  bool record_started = false;  // a byte of the current record was taken
  bool failed = false;          // stays set: the unit cannot be read on
  std::string console_line;     // the rest of a line read from standard input
};

struct UnitRecord {
  UnitRecord() = default;
  UnitRecord(const UnitRecord&) = delete;
  UnitRecord& operator=(const UnitRecord&) = delete;

  int number = 0;
  std::string name;  // as connected, at most kMaxName (file_names.h)
  UnitKind kind = UnitKind::file;
  Stream stream = Stream::handle;
  Handle handle = -1;
  Access access = Access::read_write;
  bool regular = false;  // a regular file, which the first write may cut

  std::size_t capacity = kFileBuffer;
  char buffer[kFileBuffer];
  // Reading: the next byte and the valid bytes of the buffer. Writing: the
  // bytes held, at `position`.
  std::size_t position = 0;
  std::size_t fill = 0;
  std::uint64_t file_position = 0;  // offset of the byte after the buffer

  bool writing_mode = false;
  bool pending_line = false;     // terminal: the last record's line is open
  bool control_applied = false;  // terminal: the record's first piece is out
  bool end_of_file_seen = false;
  bool carriage_control = false;

  InputState input;
};

}  // namespace recio

#endif  // RECIO_UNIT_RECORD_H_
