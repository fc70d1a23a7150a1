// What the trimmed name of an open_unit stands for.
#ifndef RECIO_RESOLVE_NAME_H_
#define RECIO_RESOLVE_NAME_H_

#include <string>
#include <string_view>

namespace recio {

struct ResolvedName {
  std::string file_name;  // the file to open on the unit
};

// Decides what `open_unit` connects `unit` to for the trimmed name. Every
// name is, so far, the file of that name.
ResolvedName resolve_name(int unit, std::string_view trimmed);

}  // namespace recio

#endif  // RECIO_RESOLVE_NAME_H_
