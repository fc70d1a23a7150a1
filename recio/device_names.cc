/*
 * Classifies a name as a device or an ordinary file. device_of cuts the name at its last point
 * with name_stem, compares that stem without case against a fixed table of device stems, and
 * returns the device of the first match. Every stem in the table is upper case, so only the name's
 * side is folded before comparing.
 */
#include "recio/device_names.h"

namespace recio {

namespace {

struct DeviceName {
  std::string_view stem;
  Device device;
};

constexpr DeviceName kDeviceNames[] = {
    {"CON", Device::console},      {"USER", Device::console},
    {"ERR", Device::error},        {"NUL", Device::null},
    {"PRN", Device::unavailable},  {"LPT1", Device::unavailable},
    {"LPT2", Device::unavailable}, {"LPT3", Device::unavailable},
    {"LPT4", Device::unavailable}, {"COM1", Device::unavailable},
    {"COM2", Device::unavailable}, {"COM3", Device::unavailable},
    {"COM4", Device::unavailable}, {"AUX", Device::unavailable},
    {"LINE", Device::unavailable},
};

// ASCII letters only: a name is compared byte for byte, whatever the locale.
char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_ignoring_case(std::string_view a, std::string_view upper_b) {
  if (a.size() != upper_b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper_b[i]) return false;
  }
  return true;
}

}  // namespace

std::string_view name_stem(std::string_view name) {
  // With no point, rfind gives npos and substr keeps the whole name; ".CON" gives the empty stem.
  return name.substr(0, name.rfind('.'));
}

Device device_of(std::string_view name) {
  std::string_view stem = name_stem(name);
  // A trailing point counts as an extension: "lpt2." has stem "lpt2", 4 < 5, so it stays a file.
  bool extension = stem.size() < name.size();
  for (const DeviceName& known : kDeviceNames) {
    if (!same_ignoring_case(stem, known.stem)) continue;
    char first = known.stem.front();
    if (extension && (first == 'E' || first == 'L' || first == 'U')) {
      return Device::none;
    }
    return known.device;
  }
  return Device::none;
}

}  // namespace recio
