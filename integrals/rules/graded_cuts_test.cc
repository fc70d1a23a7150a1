#include "integrals/rules/graded_cuts.h"

#include <cstddef>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/rules/end_map.h"

namespace integrals {
namespace {

// The pieces cover the interval in order, none of length 0, and are graded
// toward each end with a point close beyond it.
TEST(GradedCuts, CutTowardEachCloseEndAsFarAsThePointsDistance) {
  const struct {
    double lo, hi, room_lo, room_hi;
  } rows[] = {{-1.0, 1.0, kSmooth, kSmooth}, {0.0, 3.0, 1.0, kSmooth},
              {0.999, 1.0, 1e-3, 1e-3},      {-1.0, 1.0, 1e-6, kSmooth},
              {5.0, 170.0, kSmooth, 2.5},    {0.0, 1.0, 1e-300, 1e-300}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "[" << r.lo << ", " << r.hi << "] "
                                    << r.room_lo << " " << r.room_hi);
    const std::vector<double> ends =
        graded_cuts(r.lo, r.hi, r.room_lo, r.room_hi);
    ASSERT_GE(ends.size(), 2u);
    EXPECT_EQ(ends.front(), r.lo);
    EXPECT_EQ(ends.back(), r.hi);
    for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
      EXPECT_LT(ends[i], ends[i + 1]);
    }
    const double len = r.hi - r.lo;
    // Next to a close point, a piece within kEndPieceRooms of its distance and
    // the piece after it beyond (no more cuts than needed); where that
    // distance is below the ends' rounding, as fine as the rounding lets.
    const auto check = [&](double piece, double next, double room) {
      if (!(len > kEndPieceRooms * room)) return;
      if (kEndPieceRooms * room > 1e-12 * len) {
        EXPECT_LE(piece, kEndPieceRooms * room);
        EXPECT_GT(next, kEndPieceRooms * room);
      } else {
        EXPECT_LE(piece, 1e-12 * len);
      }
    };
    const std::size_t n = ends.size();
    if (n > 2) {
      check(ends[1] - ends[0], ends[2] - ends[0], r.room_lo);
      check(ends[n - 1] - ends[n - 2], ends[n - 1] - ends[n - 3], r.room_hi);
    } else {
      EXPECT_FALSE(len > kEndPieceRooms * r.room_lo);
      EXPECT_FALSE(len > kEndPieceRooms * r.room_hi);
    }
  }
}

}  // namespace
}  // namespace integrals
