// Units: the connection of a unit number to a file, a device or the console.
#ifndef RECIO_UNITS_H_
#define RECIO_UNITS_H_

#include <string_view>

#include "recio/input_records.h"

namespace recio {

// The console unit: standard output for writing, standard input for reading.
// Always connected: open_unit is not called for it, and close_unit leaves it
// alone.
inline constexpr int kConsoleUnit = 0;

// Connects the unit to the file named `name` (any length; cut to kMaxName
// characters and trimmed of blanks) with status "UNKNOWN": an existing file
// is opened, a missing one created. A blank name and a device name are
// resolved first (file_names.h). A unit already connected to the same file
// or device keeps its connection; a file that another unit holds, whatever
// name it is written with, is refused (F6413). Returns only on success;
// every failure ends the run with an OPEN report.
void open_unit(int unit, std::string_view name);

// Writes out what the unit's buffer holds, keeps the file and disconnects the
// unit. A unit that is not connected is left alone.
void close_unit(int unit);

// Closes every connected unit but the console, as close_unit does: the
// units' part of the exit hook.
void close_all_units();

// The input records of the unit, for one read statement. Reading a unit that
// is not connected is a failure of the caller's statement.
InputRecords unit_source(int unit);

// The name a failure report gives for the unit: the trimmed file name, or
// "CON" for the console.
std::string_view unit_file_name(int unit);

}  // namespace recio

#endif  // RECIO_UNITS_H_
