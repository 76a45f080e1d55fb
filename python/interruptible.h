// SPDX-License-Identifier: MIT
#pragma once
// Work done without the interpreter lock on a thread of its own, while the
// calling thread keeps the interpreter responsive: about every 50 ms it takes
// the lock, runs Python's signal handlers (Ctrl-C raises KeyboardInterrupt
// there; they run only on the main thread) and calls `poll`. When either
// raises, the stop flag is set, so runs under way end between two trials;
// once the work has ended, the exception is raised in the caller. The work
// may set the flag itself to end early.

#include <atomic>
#include <functional>

namespace quillmere::python {

// Call with the interpreter lock held. `poll` is called with it held, once
// more after the work has ended (unless stopped).
void RunInterruptibly(const std::function<void(std::atomic<bool>& stop)>& work, const std::function<void()>& poll = {});

}  // namespace quillmere::python
