#pragma once
// Work items done on several threads, results handed on in item order: the
// output of a parallel sweep is then the same whatever the thread count.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace quillmere::cli {

// Calls work(i) for i = 0 .. count-1 on `threads` threads and deliver(result)
// for the results in the order of i, one call at a time. A result that is
// ready before its predecessors waits; a thread starts item i only while
// i < (items delivered) + window, which bounds the waiting results. When
// deliver returns false no further item is started; RunInOrder then returns
// false once the items under way have ended.
template <class Result>
bool RunInOrder(std::size_t count, unsigned threads, std::size_t window, const std::function<Result(std::size_t)>& work,
                const std::function<bool(Result&&)>& deliver) {
  std::mutex mutex;
  std::condition_variable mayStart;
  std::size_t next = 0;
  std::size_t delivered = 0;
  bool stopped = false;
  std::map<std::size_t, Result> waiting;

  const auto worker = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      mayStart.wait(lock, [&] { return stopped || next >= count || next < delivered + window; });
      if (stopped || next >= count) return;
      const std::size_t item = next++;
      lock.unlock();
      Result result = work(item);
      lock.lock();
      waiting.emplace(item, std::move(result));
      for (auto ready = waiting.find(delivered); !stopped && ready != waiting.end(); ready = waiting.find(delivered)) {
        if (!deliver(std::move(ready->second))) stopped = true;
        waiting.erase(ready);
        ++delivered;
      }
      mayStart.notify_all();
    }
  };

  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (auto& thread : pool) thread.join();
  return !stopped;
}

}  // namespace quillmere::cli
