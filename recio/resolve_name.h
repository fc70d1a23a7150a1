// What the name of an open_unit stands for: a file, a device, or, for a
// blank name, the name that stands in for it.
#ifndef RECIO_RESOLVE_NAME_H_
#define RECIO_RESOLVE_NAME_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "recio/device_names.h"

namespace recio {

// The longest name a unit is connected with.
inline constexpr std::size_t kMaxName = 259;

// The name cut to kMaxName characters, then without leading and trailing
// blanks. Only the blank is trimmed; tabs belong to the name.
std::string_view trimmed_name(std::string_view name);

struct ResolvedName {
  // The file to open, or for a device the stem that names it.
  std::string name;
  Device device = Device::none;
};

// Decides what `open_unit` connects `unit` to for the trimmed name. A blank
// name takes the name that stands in for it (blank_name.h); then a name
// whose stem is a device name stands for that device, the rest of the name
// dropped. A device this system lacks ends the run with F6412 for OPEN,
// naming the name as obtained, before anything is opened or written.
ResolvedName resolve_name(int unit, std::string_view trimmed);

}  // namespace recio

#endif  // RECIO_RESOLVE_NAME_H_
