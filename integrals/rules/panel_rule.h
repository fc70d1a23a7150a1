// Gauss-Legendre rules on a panel [lo, hi] through the end substitutions of
// end_map.h, graded toward an end where the integrand lives in a thin layer
// next to it.
#ifndef INTEGRALS_RULES_PANEL_RULE_H_
#define INTEGRALS_RULES_PANEL_RULE_H_

#include <vector>

#include "integrals/rules/end_map.h"

namespace integrals {

// A node of a panel: its distances from both ends, each computed from the
// end it is measured from (an integrand near an end needs that distance
// exactly, not as the difference of the node and the end), and its weight.
struct PanelPoint {
  double from_lo = 0.0;
  double from_hi = 0.0;
  double weight = 0.0;
  // The weight of the Gauss rule inside a Kronrod extension (0 at the nodes
  // the extension adds); in a Gauss rule, its weight.
  double gauss_weight = 0.0;
};

// What the integrand does next to an end of a panel.
struct PanelEnd {
  // The distance past the end of the nearest point where the integrand may
  // go like a half-integer power of the distance to it: 0 at the end
  // itself, kSmooth where there is none.
  double beyond = kSmooth;
  // The thickness of a thin layer next to the end where the integrand lives
  // (a strong medium lets through only the paths that start there), or
  // kSmooth.
  double layer = kSmooth;
};

// The n-point rule on the panel of length len, or with `extended` its
// Kronrod extension (gauss_kronrod.h), cut toward each end at len 4^-i,
// i = 1, 2, .. until the sub-panel next to the end is as thin as a
// sixteenth of its layer (at most 40 cuts). Each sub-panel takes the
// substitution of the singular points within four of its lengths. Replaces
// the contents of `out`.
void panel_rule(double len, PanelEnd lo, PanelEnd hi, int n,
                std::vector<PanelPoint>& out, bool extended = false);

}  // namespace integrals

#endif  // INTEGRALS_RULES_PANEL_RULE_H_
