#pragma once
// The workers of a data build. The groups of outputs are independent jobs; inside a group, work
// that splits into independent pieces (tiles, sounds, pictures) goes through ParallelFor, which
// lends the pieces to idle workers and does the rest itself, so a group never waits on a busy pool.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orbane {

class BuildPool {
 public:
  // threads == 0: one per core.
  explicit BuildPool(unsigned threads);
  // Runs what was submitted to the end, then stops the workers.
  ~BuildPool();
  BuildPool(const BuildPool&) = delete;
  BuildPool& operator=(const BuildPool&) = delete;

  unsigned Threads() const { return static_cast<unsigned>(workers_.size()); }
  // Jobs start in the order submitted. A job must not throw.
  void Submit(std::function<void()> job);

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

// Calls body(0) .. body(count - 1), on the workers of the pool the caller runs on as well as on the
// caller's own thread (outside a pool, on a pool of its own for the call). Returns when all calls are done; the
// output log of the caller records what the calls write. When calls throw, the exception of the
// lowest index is rethrown.
void ParallelFor(size_t count, const std::function<void(size_t)>& body);

}  // namespace orbane
