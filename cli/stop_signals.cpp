// SPDX-License-Identifier: MIT
#include "cli/stop_signals.h"

#include <signal.h>

namespace quillmere::cli {
namespace {

// Lock-free atomics: safe to set from a signal handler.
std::atomic<bool> stopRequested{false};
std::atomic<int> caught{0};
struct sigaction previousInt {};
struct sigaction previousTerm {};

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// Installed by the constructor for both signals. It does nothing but two lock-free stores, since a
// handler may interrupt any code, even code that holds a lock.
extern "C" void RequestStop(int signal) {
  caught.store(signal, std::memory_order_relaxed);
  stopRequested.store(true, std::memory_order_relaxed);
}

}  // namespace

StopSignals::StopSignals() {
  // The flag and the number are shared by the whole process, so what an earlier object caught is
  // cleared here. This comes before the handlers are installed; clearing afterwards could erase a
  // signal that had just arrived. SA_RESTART below lets interrupted system calls go on.
  stopRequested.store(false);
  caught.store(0);
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_RESTART;  // a second signal ends the process
  sigaction(SIGINT, &action, &previousInt);
  sigaction(SIGTERM, &action, &previousTerm);
}

StopSignals::~StopSignals() {
  sigaction(SIGINT, &previousInt, nullptr);
  sigaction(SIGTERM, &previousTerm, nullptr);
}

const std::atomic<bool>& StopSignals::Flag() const { return stopRequested; }

int StopSignals::Caught() const { return caught.load(); }

}  // namespace quillmere::cli
