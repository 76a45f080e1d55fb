// SPDX-License-Identifier: MIT
#include "python/interruptible.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include <pybind11/pybind11.h>

namespace quillmere::python {
namespace {

namespace py = pybind11;

constexpr std::chrono::milliseconds kPollEvery{50};

// Runs the signal handlers and `poll`; the exception either raised, if any.
std::exception_ptr Poll(const std::function<void()>& poll) {
  // The caller has released the interpreter lock, which signal handlers and `poll` need.
  py::gil_scoped_acquire lock;
  try {
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    if (poll) poll();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

}  // namespace

// `work` runs on its own thread without the interpreter lock, and an interrupt ends it early only
// if it watches `stop`.
void RunInterruptibly(const std::function<void(std::atomic<bool>& stop)>& work, const std::function<void()>& poll) {
  std::atomic<bool> stop{false};
  std::exception_ptr stopped;
  std::exception_ptr failed;
  {
    py::gil_scoped_release release;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread worker([&] {
      try {
        work(stop);
      } catch (...) {
        failed = std::current_exception();
      }
      const std::lock_guard lock(mutex);
      done = true;
      ended.notify_all();
    });
    std::unique_lock lock(mutex);
    while (!ended.wait_for(lock, kPollEvery, [&] { return done; })) {
      // Once stopped, keep waiting without polling: the worker still uses this function's locals.
      if (stopped) continue;
      // Unlocked while Python code runs, so the worker can set `done` without waiting for it.
      lock.unlock();
      stopped = Poll(poll);
      if (stopped) stop.store(true, std::memory_order_relaxed);
      lock.lock();
    }
    lock.unlock();
    worker.join();
  }
  // Rethrown only after the interpreter lock is held again; an interrupt takes precedence over the
  // worker's own failure.
  if (stopped) std::rethrow_exception(stopped);
  if (failed) std::rethrow_exception(failed);
  // Work that ends within 50 ms is never polled above, so this last call reports its final state.
  if (poll) poll();
}

}  // namespace quillmere::python
