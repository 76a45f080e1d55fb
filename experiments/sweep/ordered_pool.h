// SPDX-License-Identifier: MIT
#pragma once
// Work items done on several threads, results handed on in item order: the
// output of a parallel sweep is then the same whatever the thread count.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace quillmere::experiments {

// Takes items from next() until it gives none, calls work(item) on `threads`
// threads and deliver(result) for the results in the order the items were
// taken, one call at a time. next() is called one call at a time too, and
// only when the item may start: the items are never all held at once. A
// result that is ready before its predecessors waits; an item starts only
// while fewer than `window` items are taken and not yet delivered, which
// bounds the waiting results. When deliver returns false no further item is
// started; RunInOrder then returns false once the items under way have ended.
template <class Item, class Result>
bool RunInOrder(const std::function<std::optional<Item>()>& next, unsigned threads, std::size_t window,
                const std::function<Result(const Item&)>& work, const std::function<bool(Result&&)>& deliver) {
  std::mutex mutex;
  std::condition_variable mayStart;
  std::size_t taken = 0;
  std::size_t delivered = 0;
  bool exhausted = false;
  bool stopped = false;
  std::map<std::size_t, Result> waiting;

  const auto worker = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      mayStart.wait(lock, [&] { return stopped || exhausted || taken < delivered + window; });
      if (stopped || exhausted) return;
      std::optional<Item> item = next();
      if (!item) {
        exhausted = true;
        mayStart.notify_all();
        return;
      }
      const std::size_t position = taken++;
      lock.unlock();
      Result result = work(*item);
      lock.lock();
      waiting.emplace(position, std::move(result));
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

// The same for the items 0 .. count-1.
template <class Result>
bool RunInOrder(std::size_t count, unsigned threads, std::size_t window, const std::function<Result(std::size_t)>& work,
                const std::function<bool(Result&&)>& deliver) {
  std::size_t next = 0;
  return RunInOrder<std::size_t, Result>(
      [&]() -> std::optional<std::size_t> { return next < count ? std::optional(next++) : std::nullopt; }, threads,
      window, [&](const std::size_t& i) { return work(i); }, deliver);
}

}  // namespace quillmere::experiments
