// A computation of the engine run so that the interpreter's signals still
// reach it: Ctrl-C stops it within a fraction of a second.
#ifndef PYTHON_INTERRUPTIBLE_H_
#define PYTHON_INTERRUPTIBLE_H_

#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <future>

#include "integrals/curve/stop.h"

namespace kovre_python {

namespace py = pybind11;

// How often a running computation looks for a signal to the interpreter.
inline constexpr std::chrono::milliseconds kSignalPoll{50};

// compute() on a thread of its own, without the interpreter lock, under a
// stop request; this thread looks for signals meanwhile (Ctrl-C:
// KeyboardInterrupt), and on one asks compute() to stop, which the engine
// does before its next angle or node, and raises the signal's exception.
// Otherwise the result is compute()'s, as if it were called here.
template <class Compute>
auto interruptible(Compute compute) {
  std::atomic<bool> stop{false};
  auto job = std::async(std::launch::async, [&] {
    const integrals::StopScope scope(&stop);
    return compute();
  });
  bool interrupted = false;
  {
    py::gil_scoped_release unlocked;
    while (!interrupted &&
           job.wait_for(kSignalPoll) != std::future_status::ready) {
      py::gil_scoped_acquire locked;
      interrupted = PyErr_CheckSignals() != 0;
    }
    if (interrupted) {
      stop = true;
      job.wait();
    }
  }
  if (interrupted) {
    try {
      job.get();
    } catch (const std::exception&) {
      // Stopped, or a failure met first: the signal's exception wins.
    }
    throw py::error_already_set();
  }
  return job.get();
}

}  // namespace kovre_python

#endif  // PYTHON_INTERRUPTIBLE_H_
