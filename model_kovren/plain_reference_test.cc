// The model against a plain, step-by-step evaluation of the same formulas:
// every sine and every exponential taken where its formula has it, every
// bin's sines anew. The model shares values that are provably identical and
// must leave the same tables, the same NUM and DEN to the bit, and end the
// run with the same report.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "driver/case_for_tests.h"
#include "gtest/gtest.h"
#include "model_kovren/attenuation_sums.h"
#include "model_kovren/kovren_model.h"
#include "model_kovren/path_tables.h"
#include "numeric/checked_math.h"
#include "numeric/fp_environment.h"
#include "recio/memory/memory_platform.h"
#include "recio/run.h"

namespace model_kovren {
namespace {

using driver::angle_evaluated;
using driver::kovren_case;
using numeric::checked_exp;
using numeric::checked_sin;
using numeric::checked_sqrt;
using numeric::to_single;

// --- The plain evaluation -------------------------------------------------

std::int32_t plain_half_up(double x, float& stored) {
  // Stores x as a single into `stored` and takes the integer part t, then adds one when stored
  // minus t is at least 0.5. The test uses the stored single, not x. For example, x = 3.6 gives t
  // = 3, and 3.6f - 3 - 0.5 ≥ 0 gives 4. The increment is done in unsigned arithmetic, so it wraps
  // instead of overflowing.
  stored = to_single(x);
  std::int32_t t = numeric::integer_part(x);
  if ((double{stored} - t) - 0.5 >= 0.0) {
    t = static_cast<std::int32_t>(static_cast<std::uint32_t>(t) + 1u);
  }
  return t;
}

// NR is N2 - N1 with wrapping arithmetic. When NR is zero or negative the loop never runs and the
// tables are left as they were. The fewer-than-one-bin test relies on this.
void plain_tables(const driver::CaseState& c, float TH, PathTables& t) {
  t.NR = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.N2) -
                                   static_cast<std::uint32_t>(c.N1));
  for (int IR = 1; IR <= t.NR; ++IR) {
    const auto N1_plus_IR = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(IR) + static_cast<std::uint32_t>(c.N1));
    float& RB = t.RB[static_cast<unsigned>(IR - 1)];
    // This is the bin's centre radius, (N1+IR-0.5)*R1/N1. For example, R1 = 1 and N1 = 10 give
    // RB(1) = 10.5/10 = 1.05.
    RB = to_single(numeric::divide((N1_plus_IR - 0.5) * double{c.R1}, c.N1));
    // RQ = R1/RB, so the strict tests below, |S| < RQ, hold exactly when RB*|sin| < R1, that is,
    // when the line meets the inner circle.
    const float RQ = to_single(numeric::divide(double{c.R1}, double{RB}));
    const float RBSQ = to_single(double{RB} * double{RB});
    for (int J = 1; J <= kDirections; ++J) {
      // This gives 90 directions, 2 degrees apart, around TH - 90°. J = 1 gives TH - 89° and J =
      // 90 gives TH + 89°. The values do not depend on IR, so every bin repeats them.
      t.PHI(J, IR) = to_single((J - 0.5) * double{c.PI} / 90.0 +
                               (double{TH} - double{c.PI} * 0.5));
      const double PHI = t.PHI(J, IR);
      const double s1 = checked_sin(PHI);
      const float S1 = to_single(s1);
      // The square is formed as the double sine times its stored single, not as the double
      // squared. The model must form it the same way to match bit for bit.
      const float S1SQ = to_single(s1 * double{S1});
      const double s2 = checked_sin(PHI - double{TH} * 2.0);
      const float S2 = to_single(s2);
      const float S2SQ = to_single(s2 * double{S2});
      // R1SQ*RR2 plays the squared outer radius, as the geometry test's comparison against R2²
      // shows. The root fails its domain check once RB*|sin| exceeds it, as it does for a bin past
      // the outer circle.
      const double root2 = checked_sqrt(double{c.R1SQ} * double{c.RR2} -
                                        double{RBSQ} * double{S2SQ});
      const double root1 = checked_sqrt(double{c.R1SQ} * double{c.RR2} -
                                        double{RBSQ} * double{S1SQ});
      t.PO(J, IR) = to_single(root2 + root1);
      const double sin_bisector = checked_sin(PHI - double{TH});
      const double sin_TH = checked_sin(double{TH});
      // By cos(φ-2θ) - cos φ = 2 sin(φ-θ) sin θ, PX equals RB(cos φ2 - cos φ1). Then PL = PO - PX
      // is the back distance plus the forward distance to the outer circle.
      t.PX(J, IR) = to_single(sin_bisector * sin_TH * double{RB} * 2.0);
      t.PL(J, IR) = to_single(double{t.PO(J, IR)} - double{t.PX(J, IR)});
      // The test is strict, so a tangent line or one that misses the inner circle gets PA = 0 and
      // no square root is taken.
      if (std::fabs(double{S1}) - double{RQ} < 0.0) {
        t.PA(J, IR) = to_single(
            checked_sqrt(double{c.R1SQ} - double{RBSQ} * double{S1SQ}));
      } else {
        t.PA(J, IR) = 0.0f;
      }
      if (std::fabs(double{S2}) - double{RQ} < 0.0) {
        const double chord2 =
            checked_sqrt(double{c.R1SQ} - double{RBSQ} * double{S2SQ});
        // PB holds both half-chords, PA plus the second line's. It is 0 whenever the second line
        // misses, even if the first line meets the circle.
        t.PB(J, IR) = to_single(double{t.PA(J, IR)} + chord2);
      } else {
        t.PB(J, IR) = 0.0f;
      }
    }
  }
}

// SUM[1] .. SUM[8] of the angle; SUM[0] is unused.
using Sums = std::array<float, 9>;

// With STC zero, NUM and DEN are both set to 1 and SUM is left untouched. K0 is the half-up
// rounding of N1/cos TH.
void plain_sums(driver::CaseState& c, int I, const PathTables& t, Sums& SUM) {
  const auto i = static_cast<unsigned>(I - 1);
  if (c.STC == 0.0f) {
    c.NUM[i] = 1.0f;
    c.DEN[i] = 1.0f;
    return;
  }
  const double TH = c.TH[i], PI = c.PI, STS = c.STS, STC = c.STC;
  float XK, unnamed;
  const std::int32_t K0 =
      plain_half_up(numeric::divide(c.N1, numeric::checked_cos(TH)), XK);
  // SUM is cleared for each angle. Bin 1 is never summed, because IR starts at 2.
  SUM = Sums{};
  for (int IR = 2; IR <= t.NR; ++IR) {
    // W = (1 - 1/(2·IR))·CW/(RR2 - 1). For example, IR = 2 gives a leading factor of 0.75.
    const float W = to_single(numeric::divide(
        (1.0 - 1.0 / (IR * 2.0)) * double{c.CW}, double{c.RR2} - 1.0));
    const std::int32_t NPHI = kDirections;
    // The arc sine fails its domain check when |R1/RB| > 1, for example for bins counted inwards
    // with a negative N1.
    const float ALF = to_single(numeric::checked_asin(numeric::divide(
        double{c.R1}, double{t.RB[static_cast<unsigned>(IR - 1)]})));
    // J1 is the half-up rounding of (π/2 + ALF - TH)·90/π. Rows J1+1..90 take the whole path into
    // SUM[1].
    const std::int32_t J1 =
        plain_half_up((PI * 0.5 + double{ALF} - TH) * NPHI / PI, unnamed);
    auto add = [&](int n, double F) {
      SUM[n] = to_single(F * double{W} + double{SUM[n]});
    };
    auto E0 = [&](int J) { return checked_exp(-(double{t.PL(J, IR)} * STC)); };
    auto EX = [&](int J, float P) {
      return checked_exp(-((double{t.PL(J, IR)} - double{P} * 2.0) * STC));
    };
    auto EXS = [&](int J, float P) {
      return checked_exp(-((double{t.PL(J, IR)} - double{P} * 2.0) * STC) -
                         double{P} * STS * 2.0);
    };
    // The limits are widened to 64 bits and clamped to 1..90, so an extreme J1 or J3 cannot
    // overflow the loop counter. first > last runs no rows.
    auto rows = [](std::int64_t first, std::int64_t last,
                   const std::function<void(int)>& row) {
      for (std::int64_t J = std::max<std::int64_t>(first, 1);
           J <= std::min<std::int64_t>(last, 90); ++J) {
        row(static_cast<int>(J));
      }
    };
    // Adds one in unsigned arithmetic, so INT32_MAX wraps instead of overflowing.
    auto wrap_plus_one = [](std::int32_t x) {
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + 1u);
    };
    rows(wrap_plus_one(J1), NPHI, [&](int J) { add(1, E0(J)); });
    // Bins beyond K0, when K0 < NR, split at J3. Rows up to J3 take whole paths into SUM[6], and
    // rows up to J1 take PA into SUM[7] and SUM[8]. Other bins split at J2: rows up to J2 take PB
    // into SUM[4] and SUM[5], and rows up to J1 take PA into SUM[2] and SUM[3].
    if (K0 < t.NR && IR > K0) {
      const std::int32_t J3 =
          plain_half_up((PI * 0.5 + -double{ALF} - TH) * NPHI / PI, unnamed);
      rows(1, J3, [&](int J) { add(6, E0(J)); });
      rows(wrap_plus_one(J3), J1, [&](int J) {
        add(7, EX(J, t.PA(J, IR)));
        add(8, EXS(J, t.PA(J, IR)));
      });
    } else {
      const std::int32_t J2 =
          plain_half_up((double{ALF} - PI * 0.5 + TH) * NPHI / PI, unnamed);
      rows(1, J2, [&](int J) {
        add(4, EX(J, t.PB(J, IR)));
        add(5, EXS(J, t.PB(J, IR)));
      });
      rows(wrap_plus_one(J2), J1, [&](int J) {
        add(2, EX(J, t.PA(J, IR)));
        add(3, EXS(J, t.PA(J, IR)));
      });
    }
  }
  // DEN adds the ring sums and NUM the inner sums. SUM[1] and SUM[6] go into both. Each is added
  // in double, in this order, and stored once.
  c.DEN[i] = to_single(double{SUM[4]} + double{SUM[2]} + double{SUM[1]} +
                       double{SUM[7]} + double{SUM[6]});
  c.NUM[i] = to_single(double{SUM[5]} + double{SUM[3]} + double{SUM[1]} +
                       double{SUM[8]} + double{SUM[6]});
}

// --- The comparison ---------------------------------------------------------

struct Outcome {
  // ended is set only when the run threw RunEnded, and status is then taken from it.
  bool ended = false;
  int status = 0;
  std::string report;
};

// Each call gets a fresh memory platform and Run. The report is whatever the run wrote to stderr,
// whether or not it ended.
Outcome in_run(const std::function<void()>& work) {
  recio::MemoryPlatform platform;
  recio::Run run(platform);
  Outcome outcome;
  try {
    work();
  } catch (const recio::RunEnded& end) {
    outcome.ended = true;
    outcome.status = end.status;
  }
  outcome.report = platform.stderr_bytes();
  return outcome;
}

// Compares bit patterns, so +0 and -0 differ and identical NaNs compare equal.
bool same_bits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

void expect_same_tables(const PathTables& plain, const PathTables& model) {
  ASSERT_EQ(plain.NR, model.NR);
  for (int IR = 1; IR <= plain.NR; ++IR) {
    const auto r = static_cast<unsigned>(IR - 1);
    ASSERT_TRUE(same_bits(plain.RB[r], model.RB[r])) << "RB IR=" << IR;
    for (int J = 1; J <= kDirections; ++J) {
      // A pointer-to-member array checks all six tables in one loop. ASSERT stops at the first
      // differing entry.
      const Table PathTables::*tables[] = {&PathTables::PHI, &PathTables::PO,
                                           &PathTables::PX,  &PathTables::PL,
                                           &PathTables::PA,  &PathTables::PB};
      const char* names[] = {"PHI", "PO", "PX", "PL", "PA", "PB"};
      for (int k = 0; k < 6; ++k) {
        ASSERT_TRUE(
            same_bits((plain.*tables[k])(J, IR), (model.*tables[k])(J, IR)))
            << names[k] << "(" << J << "," << IR << ")";
      }
    }
  }
}

// The plain sums are indexed 1..8 and the model's are named fields.
void expect_same_sums(const Sums& plain, const AttenuationSums& model) {
  const float model_sums[] = {model.SUM1, model.SUM2, model.SUM3, model.SUM4,
                              model.SUM5, model.SUM6, model.SUM7, model.SUM8};
  for (int n = 1; n <= 8; ++n) {
    EXPECT_TRUE(same_bits(plain[static_cast<unsigned>(n)],
                          model_sums[static_cast<unsigned>(n - 1)]))
        << "SUM" << n;
  }
}

// Evaluates every angle of the case both ways, up to the first failure, and
// expects the same tables, sums, NUM and DEN, and the same end. Returns the
// failure report, or "" when the case runs through.
std::string expect_same_run(const driver::CaseState& c) {
  // Separate copies of the case, so each side writes its own NUM and DEN.
  driver::CaseState plain_case = c;
  driver::CaseState model_case = c;
  PathTables plain;
  Sums plain_SUM{};
  KovrenModel model;
  for (int I = 1; I <= plain_case.NTH; ++I) {
    // Angles that angle_evaluated rejects are skipped on both sides.
    if (!angle_evaluated(plain_case, I)) continue;
    SCOPED_TRACE(::testing::Message() << "I=" << I);
    const Outcome p = in_run([&] {
      plain_tables(plain_case, plain_case.TH[static_cast<unsigned>(I - 1)],
                   plain);
      plain_sums(plain_case, I, plain, plain_SUM);
    });
    const Outcome m = in_run([&] { model.evaluate_angle(model_case, I); });
    EXPECT_EQ(p.ended, m.ended);
    EXPECT_EQ(p.status, m.status);
    EXPECT_EQ(p.report, m.report);
    const auto i = static_cast<unsigned>(I - 1);
    EXPECT_TRUE(same_bits(plain_case.NUM[i], model_case.NUM[i]));
    EXPECT_TRUE(same_bits(plain_case.DEN[i], model_case.DEN[i]));
    // After either side ends, the tables may be partly built, so the comparison stops there and
    // returns the plain report.
    if (p.ended || m.ended) return p.report;
    expect_same_tables(plain, model.tables());
    // The sums are compared only when STC is nonzero. Otherwise plain_sums returns before writing
    // SUM.
    if (plain_case.STC != 0.0f) expect_same_sums(plain_SUM, model.sums());
  }
  return "";
}

// Each row's case must end with a failure report exactly when `fails` says it should, and must
// match the model bit for bit up to that point.
TEST(PlainReference, SharedEvaluationLeavesTheSameBitsAndReports) {
  struct Row {
    const char* name;
    std::function<driver::CaseState()> make;
    bool fails;
  };
  const Row rows[] = {
      {"reference case",
       [] {
         return kovren_case({1.0f, 2.0f, 0.5f, 0.1f, 10.0f});
       },
       false},
      {"outer bins in scheme B",
       [] {
         return kovren_case({0.5f, 1.7f, 2.0f, 0.3f, 1.0f});
       },
       false},
      {"grid angles above 180 degrees",
       [] {
         return kovren_case({1.0f, 2.0f, 0.7f, 0.2f, 200.0f});
       },
       false},
      {"negative TET0",
       [] {
         return kovren_case({0.5f, 1.7f, 0.5f, 0.1f, -20.0f});
       },
       false},
      {"no inner attenuation",
       [] {
         return kovren_case({2.0f, 3.0f, 0.0f, 1.0f, 100.0f});
       },
       false},
      {"no ring attenuation",
       [] {
         return kovren_case({1.0f, 2.0f, 0.5f, 0.0f, 10.0f});
       },
       false},
      {"a bin past the outer circle",
       [] {
         return kovren_case({0.13f, 1.13f, 0.5f, 0.1f, 10.0f});
       },
       true},
      // Near tangency the stored sine passes the strict test while the
      // rounded chord argument is just below zero.
      {"a first line that just meets the inner circle: its chord fails",
       [] {
         // These angles put a line at the edge of the inner circle. The chord's root then fails
         // even though the strict sine test passed.
         return kovren_case({1.3f, 2.2f, 0.5f, 0.1f, 12.7600374f});
       },
       true},
      {"a second line that just meets it, in the outermost bin",
       [] {
         return kovren_case({0.7f, 1.9f, 0.5f, 0.1f, 3.54794645f});
       },
       true},
      {"R2 below R1: every bin outside the outer circle",
       [] {
         return kovren_case({2.0f, 1.0f, 0.5f, 0.1f, 10.0f});
       },
       true},
      {"an amplifying inner circle: a sum of the inner exponentials too large",
       [] {
         return kovren_case({1.0f, 2.0f, -150.0f, 0.1f, 10.0f});
       },
       true},
      {"exp overflow",
       [] {
         return kovren_case({1.0f, 2.0f, 0.5f, -1000.0f, 10.0f});
       },
       true},
      {"stored overflow",
       [] {
         return kovren_case({1.0f, 2.0f, 0.5f, -40.0f, 10.0f});
       },
       true},
      {"asin outside -1..1",
       [] {
         driver::CaseState c = kovren_case({1.0f, 2.0f, 0.5f, 0.1f, 10.0f});
         c.N1 = -20;
         c.N2 = -10;
         return c;
       },
       true},
      {"sine of a half-angle beyond 2^63",
       [] {
         driver::CaseState c = kovren_case({1.0f, 2.0f, 0.5f, 0.1f, 10.0f});
         // With NTH = 1 only this angle is evaluated, and its sine arguments are far beyond 2^63.
         c.TH[0] = 1e19f;
         c.NTH = 1;
         return c;
       },
       true},
      {"half-angle between 2^61 and 2^63: the row limits fail",
       [] {
         driver::CaseState c = kovren_case({1.0f, 2.0f, 0.5f, 0.1f, 10.0f});
         // Here the sines are still taken, but the row limits computed from TH fail.
         c.TH[0] = 3e18f;
         c.NTH = 1;
         return c;
       },
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A nonempty report means the run ended.
    EXPECT_EQ(!expect_same_run(row.make()).empty(), row.fails);
  }
}

// Negative coefficients make exponentials overflow and sums grow too large
// for a single, at rows and bins that move with the angle: the unchecked
// passes find them afterwards, and the checked rerun must report the first
// of them in the plain order.
TEST(PlainReference, FailuresFoundAfterTheUncheckedPassesAreReportedInOrder) {
  struct Ring {
    float R1, R2;
  };
  // Counts the runs whose report carries the exp overflow code and the stored overflow code, as
  // shown by the report texts in the run-failures test.
  int exp_overflows = 0, stored_overflows = 0;
  for (const Ring ring : {Ring{1.0f, 2.0f}, Ring{0.5f, 1.7f}}) {
    for (float TET0 : {10.0f, 200.0f}) {
      for (float STS : {0.5f, -150.0f}) {
        // Every STC here is negative, which makes the exponentials large. The sweep over ring,
        // TET0 and STS moves the row and bin where the failure first appears.
        for (float STC : {-25.0f, -60.0f, -200.0f, -400.0f}) {
          SCOPED_TRACE(::testing::Message()
                       << "R1=" << ring.R1 << " R2=" << ring.R2
                       << " TET0=" << TET0 << " STS=" << STS << " STC=" << STC);
          const std::string report =
              expect_same_run(kovren_case({ring.R1, ring.R2, STS, STC, TET0}));
          exp_overflows += report.find("M6203") != std::string::npos;
          stored_overflows += report.find("M6104") != std::string::npos;
        }
      }
    }
  }
  // Both kinds of failure are met, and so is their order.
  EXPECT_GT(exp_overflows, 0);
  // Both counts must be positive, so the sweep reaches each kind of failure at least once.
  EXPECT_GT(stored_overflows, 0);
}

}  // namespace
}  // namespace model_kovren
