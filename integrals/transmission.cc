#include "integrals/transmission.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <numbers>
#include <thread>

#include "integrals/angle_averages.h"

namespace integrals {

namespace {

// Every angle through the same function, in any order: a value depends on
// its angle only. After a failure, angles past it are skipped, but those
// before it are still evaluated, so the failure reported is always the first
// by position, whatever the number of threads.
std::vector<Averages> evaluate_all(const Geometry& g,
                                   std::span<const double> angles_deg,
                                   double rtol, unsigned threads) {
  const std::size_t n = angles_deg.size();
  std::vector<Averages> out(n);
  std::vector<std::exception_ptr> failures(n);
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> first_failure{n};
  auto work = [&] {
    for (std::size_t i = next++; i < n; i = next++) {
      if (i > first_failure.load()) continue;
      try {
        out[i] = angle_averages(g, angles_deg[i], rtol);
      } catch (...) {
        failures[i] = std::current_exception();
        std::size_t seen = first_failure.load();
        while (i < seen && !first_failure.compare_exchange_weak(seen, i)) {
        }
      }
    }
  };
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t helpers = std::min<std::size_t>(threads, n) - (n > 0);
  std::vector<std::thread> pool;
  for (std::size_t t = 0; t < helpers; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  if (first_failure < n) std::rethrow_exception(failures[first_failure]);
  return out;
}

}  // namespace

std::vector<Averages> transmission(const Geometry& g,
                                   std::span<const double> angles_deg,
                                   double rtol, unsigned threads) {
  for (const std::string& p :
       {geometry_problem(g), rtol_problem(rtol), angles_problem(angles_deg)}) {
    if (!p.empty()) throw std::invalid_argument(p);
  }
  // The averages are those of the geometry measured in units of r1: only the
  // optical sizes sts r1, stc r1 and the ratio r2 / r1 enter. So no radius
  // is squared out of the range of double precision.
  const Geometry unit{1.0, g.r2 / g.r1, g.sts * g.r1, g.stc * g.r1};
  return evaluate_all(unit, angles_deg, rtol, threads);
}

}  // namespace integrals
