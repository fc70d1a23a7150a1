// Work spread over threads.
#ifndef INTEGRALS_CURVE_PARALLEL_FOR_H_
#define INTEGRALS_CURVE_PARALLEL_FOR_H_

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace integrals {

// Calls f(i) once for each i in 0 .. n-1, in any order, on up to `threads`
// threads (0: one per core). f must not throw: an exception leaving a thread
// ends the process.
template <class F>
void parallel_for(std::size_t n, unsigned threads, F f) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < n; i = next++) f(i);
  };
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t helpers = std::min<std::size_t>(threads, n) - (n > 0);
  std::vector<std::thread> pool;
  for (std::size_t t = 0; t < helpers; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
}

}  // namespace integrals

#endif  // INTEGRALS_CURVE_PARALLEL_FOR_H_
