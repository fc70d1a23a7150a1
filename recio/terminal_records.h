// Records of terminal units (the console and devices): the first character
// of each record is its line control and is not printed, and records are
// not followed by a line end; the next record's control ends the line.
#ifndef RECIO_TERMINAL_RECORDS_H_
#define RECIO_TERMINAL_RECORDS_H_

#include <string_view>

namespace recio {

struct UnitRecord;

// The bytes that carry out the line control `control` before a record,
// given whether the previous record's line is still pending:
//   control   pending line          no pending line
//   '+'       CR                    CR
//   '0'       CR LF CR LF           CR LF
//   '1'       CR LF FF CR blank CR  CR LF FF CR blank CR
//   other     CR LF                 (nothing)
std::string_view line_control(char control, bool pending_line);

// Appends bytes of the current record of a terminal unit. A record longer
// than the buffer goes out in pieces with no line break between them, its
// line control applied once, before the first piece.
void put_terminal_bytes(UnitRecord& u, std::string_view bytes);

// Writes out the rest of the current record (an empty record counts as one
// blank) and marks its line pending.
void end_terminal_record(UnitRecord& u);

}  // namespace recio

#endif  // RECIO_TERMINAL_RECORDS_H_
