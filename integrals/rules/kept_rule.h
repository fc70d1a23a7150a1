// A rule that depends on its order alone, made the first time it is asked
// for and kept: references to it stay valid, and threads share it.
#ifndef INTEGRALS_RULES_KEPT_RULE_H_
#define INTEGRALS_RULES_KEPT_RULE_H_

#include <map>
#include <mutex>

namespace integrals {

// The rule compute(n), one store for each compute function.
template <auto compute>
const auto& kept_rule(int n) {
  static std::mutex mutex;
  static std::map<int, decltype(compute(n))> rules;
  const std::lock_guard<std::mutex> lock(mutex);
  auto [it, inserted] = rules.try_emplace(n);
  if (inserted) it->second = compute(n);
  return it->second;
}

}  // namespace integrals

#endif  // INTEGRALS_RULES_KEPT_RULE_H_
