// A request to stop a computation in progress from outside it, such as an
// interpreter's Ctrl-C: while a StopScope lives on a thread, parallel_for
// called on that thread takes no further item once the flag is set, and
// throws Stopped when its items are left undone. Without a scope, or with
// the flag never set, the work and its results are as they would be
// otherwise.
#ifndef INTEGRALS_CURVE_STOP_H_
#define INTEGRALS_CURVE_STOP_H_

#include <atomic>
#include <stdexcept>

namespace integrals {

// Thrown by a computation stopped at the request of its caller.
class Stopped : public std::runtime_error {
 public:
  Stopped() : std::runtime_error("stopped at the caller's request") {}
};

namespace stop_detail {
inline thread_local const std::atomic<bool>* flag = nullptr;
}  // namespace stop_detail

// The stop request that parallel_for on the calling thread polls: the
// innermost scope's flag, or nullptr.
inline const std::atomic<bool>* stop_flag() { return stop_detail::flag; }

// Makes `flag` the stop request of the calling thread for its lifetime.
class StopScope {
 public:
  explicit StopScope(const std::atomic<bool>* flag)
      : outer_(stop_detail::flag) {
    stop_detail::flag = flag;
  }
  ~StopScope() { stop_detail::flag = outer_; }
  StopScope(const StopScope&) = delete;
  StopScope& operator=(const StopScope&) = delete;

 private:
  const std::atomic<bool>* outer_;
};

}  // namespace integrals

#endif  // INTEGRALS_CURVE_STOP_H_
