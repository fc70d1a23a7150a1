// Output through a unit's buffer: the writing mode of files, the blocks that
// leave the buffer, and the streams they go to.
#ifndef RECIO_UNIT_OUTPUT_H_
#define RECIO_UNIT_OUTPUT_H_

#include <cstddef>
#include <string_view>

#include "recio/platform/platform.h"
#include "recio/termination.h"

namespace recio {

struct UnitRecord;

// Readies the unit for the records of a write statement. A unit granted
// read-only access fails at once (F6421). A file not in writing mode is cut
// at the current position, so that it ends up holding exactly the records
// written from there on, and enters writing mode; only a regular file is cut,
// a device or a pipe is written as it is.
void begin_writing(UnitRecord& u);

// Appends bytes to the unit's buffer, handing the full buffer to
// `write_full` whenever it fills; `write_full` empties it.
void fill_buffer(UnitRecord& u, std::string_view bytes,
                 void (*write_full)(UnitRecord& u));

// Appends bytes of the current record of a file unit, writing the buffer out
// whenever it fills.
void put_file_bytes(UnitRecord& u, std::string_view bytes);
// Ends the current record of a file unit with CR LF.
void end_file_record(UnitRecord& u);

// Writes out the bytes the buffer of a file unit holds. A refused write is
// reported for `statement`; its bytes are dropped, so that no later
// write-out (at close or in the exit hook) reports them a second time.
// Returns after a refusal only while the exit hook runs.
void write_out(UnitRecord& u, Statement statement);

// Writes out the buffer and leaves writing mode, for a unit about to read.
void leave_writing_mode(UnitRecord& u, Statement statement);

// Sends bytes to the stream the unit is connected to.
Status write_stream(UnitRecord& u, const char* data, std::size_t size);

}  // namespace recio

#endif  // RECIO_UNIT_OUTPUT_H_
