// The device names: names whose stem stands for a device rather than a file.
#ifndef RECIO_DEVICE_NAMES_H_
#define RECIO_DEVICE_NAMES_H_

#include <string_view>

namespace recio {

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

}  // namespace recio

#endif  // RECIO_DEVICE_NAMES_H_
