// Work spread over threads.
#ifndef INTEGRALS_CURVE_PARALLEL_FOR_H_
#define INTEGRALS_CURVE_PARALLEL_FOR_H_

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

#include "integrals/curve/stop.h"

namespace integrals {

// Calls f(i) once for each i in 0 .. n-1, in any order, on up to `threads`
// threads (0: one per core). f must not throw: an exception leaving a thread
// ends the process. Where a stop is requested (stop.h), no item starts
// after the request and Stopped is thrown once the items started are done.
template <class F>
void parallel_for(std::size_t n, unsigned threads, F f) {
  const std::atomic<bool>* const stop = stop_flag();
  const auto stopped = [stop] {
    return stop != nullptr && stop->load(std::memory_order_relaxed);
  };
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < n && !stopped(); i = next++) f(i);
  };
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t helpers = std::min<std::size_t>(threads, n) - (n > 0);
  std::vector<std::thread> pool;
  for (std::size_t t = 0; t < helpers; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  if (stopped()) throw Stopped();
}

// Calls f(i) for each i in 0 .. n-1 on the threads, where f may throw.
// After a failure the calls past it are skipped, but those before it are
// still made, so the failure rethrown is always the first by position,
// whatever the number of threads.
template <class F>
void parallel_for_each(std::size_t n, unsigned threads, F f) {
  std::vector<std::exception_ptr> failures(n);
  std::atomic<std::size_t> first_failure{n};
  parallel_for(n, threads, [&](std::size_t k) {
    if (k > first_failure.load()) return;
    try {
      f(k);
    } catch (...) {
      failures[k] = std::current_exception();
      std::size_t seen = first_failure.load();
      while (k < seen && !first_failure.compare_exchange_weak(seen, k)) {
      }
    }
  });
  if (first_failure < n) std::rethrow_exception(failures[first_failure]);
}

}  // namespace integrals

#endif  // INTEGRALS_CURVE_PARALLEL_FOR_H_
