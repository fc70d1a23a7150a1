/*
 * Turns a unit's raw name into what `open_unit` connects to. The name is cut to kMaxName
 * characters and its blanks are trimmed. A blank name takes `name_for_blank`, and a device name
 * keeps only its stem.
 */
#include "recio/resolve_name.h"

#include "recio/blank_name.h"
#include "recio/termination.h"

namespace recio {

std::string_view trimmed_name(std::string_view name) {
  name = name.substr(0, kMaxName);
  std::size_t first = name.find_first_not_of(' ');
  // An all-blank or empty name gives an empty view, which `resolve_name` treats as blank.
  if (first == std::string_view::npos) return {};
  std::size_t last = name.find_last_not_of(' ');
  return name.substr(first, last - first + 1);
}

ResolvedName resolve_name(int unit, std::string_view trimmed) {
  std::string name =
      trimmed.empty() ? name_for_blank(unit) : std::string(trimmed);
  Device device = device_of(name);
  if (device == Device::unavailable) {
    fail_run("F6412", Statement::open, name, "no such device on this system");
  }
  if (device != Device::none) name = std::string(name_stem(name));
  return {name, device};
}

}  // namespace recio
