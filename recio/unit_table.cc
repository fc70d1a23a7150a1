/*
 * Keeps up to kSlots unit records in fixed slots, each owned by a unique_ptr and found by a linear
 * scan on the unit number.
 */
#include "recio/unit_table.h"

#include <new>

namespace recio {

UnitRecord* UnitTable::find(int number) {
  for (auto& record : slots_) {
    if (record && record->number == number) return record.get();
  }
  return nullptr;
}

UnitRecord* UnitTable::add(int number) {
  for (auto& record : slots_) {
    if (record) continue;
    // With nothrow new, a failed allocation leaves the slot empty and nullptr is returned.
    record.reset(new (std::nothrow) UnitRecord);
    if (record) record->number = number;
    return record.get();
  }
  return nullptr;
}

void UnitTable::remove(int number) {
  for (auto& record : slots_) {
    if (record && record->number == number) record.reset();
  }
}

}  // namespace recio
