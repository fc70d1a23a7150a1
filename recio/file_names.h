// File names of units: how a name is cut and trimmed, which names stand for
// devices rather than files, and the name that stands in for a blank one.
#ifndef RECIO_FILE_NAMES_H_
#define RECIO_FILE_NAMES_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace recio {

// The longest name a unit is connected with.
inline constexpr std::size_t kMaxName = 259;

// The name cut to kMaxName characters, then without leading and trailing
// blanks. Only the blank is trimmed; tabs belong to the name.
std::string_view trimmed_name(std::string_view name);

enum class Device {
  none,         // an ordinary file
  console,      // CON, USER: standard output
  error,        // ERR: standard error
  null,         // NUL: what is written is discarded
  unavailable,  // PRN, LPT1-LPT4, COM1-COM4, AUX, LINE: this system has no
                // printer or serial port, so these cannot be opened
};

// The part of the name before its last "."; the whole name when it has none.
std::string_view name_stem(std::string_view name);

// The device the name stands for: its stem compared with the device names,
// case ignored. With an extension present, the names that begin with E, L or
// U (ERR, LPT1-LPT4, LINE, USER) stay ordinary files, so "LPT1.TXT" is a file
// while "PRN.TXT" and "con.txt" are devices.
Device device_of(std::string_view name);

// The name for a blank name of `unit`, trimmed like every name.
//
// The arguments serve in order, argument 1 first, each once per run whatever
// unit it serves; an argument is cut to kMaxName characters and trimmed, and
// one that is blank after trimming is used up all the same (opening the
// empty name then fails as a file that is not found).
//
// With no argument left the console asks: CR LF first when the console line
// is pending (the line stays marked pending), then
//   "File name missing or blank - please enter file name" CR LF
//   "UNIT " unit "? "
// and one line of standard input is the answer: the bytes before its CR or
// LF, at most kMaxName + 1 of them, without leading blanks, then trimmed
// like every name. An empty answer asks again. The end of standard input
// ends the run with F6501 for OPEN and the empty name, on a terminal as well:
// an ended terminal gives no more answers, and asking it again would only
// loop forever.
std::string name_for_blank(int unit);

struct ResolvedName {
  // The file to open, or for a device the stem that names it.
  std::string name;
  Device device = Device::none;
};

// Decides what `open_unit` connects `unit` to for the trimmed name. A blank
// name takes the name that stands in for it (name_for_blank); then a name
// whose stem is a device name stands for that device, the rest of the name
// dropped. A device this system lacks ends the run with F6412 for OPEN,
// naming the name as obtained, before anything is opened or written.
ResolvedName resolve_name(int unit, std::string_view trimmed);

}  // namespace recio

#endif  // RECIO_FILE_NAMES_H_
