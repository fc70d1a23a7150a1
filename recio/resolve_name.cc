#include "recio/resolve_name.h"

namespace recio {

ResolvedName resolve_name(int /*unit*/, std::string_view trimmed) {
  return {std::string(trimmed)};
}

}  // namespace recio
