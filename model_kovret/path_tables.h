// The path tables of the inner-disc model: for every bin IR and direction J,
// the direction angle and the chord lengths of the two lines through the
// point. Bin IR has 3·IR directions, so 60 directions are exactly enough for
// bin 20. A table entry (J, IR) is held at [IR - 1][J - 1].
#ifndef MODEL_KOVRET_PATH_TABLES_H_
#define MODEL_KOVRET_PATH_TABLES_H_

#include <array>

namespace model_kovret {

inline constexpr int kBins = 20;
inline constexpr int kDirections = 60;

using PathTable = std::array<std::array<float, kDirections>, kBins>;

// Program-lifetime storage: zero at start and never reset, so entries that
// no case rebuilds (bins 16 to 20 in practice) stay zero for the whole run.
struct PathTables {
  std::array<float, kBins> RB{};  // mid-radius of each bin
  PathTable PHI{};                // direction angle, radians
  PathTable PO{};  // half-chords of the outer circle along both lines
  PathTable PX{};  // cross term 2·RB·sin(PHI - TH)·sin(TH)
  PathTable PA{};  // half-chord of the inner circle along line 1, or 0
  PathTable PB{};  // half-chords of the inner circle along both lines, or 0
};

}  // namespace model_kovret

#endif  // MODEL_KOVRET_PATH_TABLES_H_
