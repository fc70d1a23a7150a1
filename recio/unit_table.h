// The connected units of a run, looked up by unit number.
#ifndef RECIO_UNIT_TABLE_H_
#define RECIO_UNIT_TABLE_H_

#include <array>
#include <memory>

#include "recio/unit_record.h"

namespace recio {

class UnitTable {
 public:
  static constexpr std::size_t kSlots = 16;

  // The record of a connected unit, or nullptr.
  UnitRecord* find(int number);
  // A fresh record for `number`, which must not be connected; nullptr when
  // memory or the table is exhausted.
  UnitRecord* add(int number);
  void remove(int number);

  // The record in slot i (0 <= i < kSlots), or nullptr. Slots keep their
  // records while others are removed, so a walk over them may close units.
  UnitRecord* slot(std::size_t i) { return slots_[i].get(); }

 private:
  std::array<std::unique_ptr<UnitRecord>, kSlots> slots_;
};

}  // namespace recio

#endif  // RECIO_UNIT_TABLE_H_
