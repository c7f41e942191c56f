#include "databuild/BuildPool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>

#include "databuild/DataFiles.h"

namespace orbane {

namespace {

thread_local BuildPool* tPool = nullptr;

// One ParallelFor: indices are handed out one at a time to whoever asks next.
struct Batch {
  const std::function<void(size_t)>* body = nullptr;
  OutputLog* log = nullptr;
  size_t count = 0;
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;
  size_t done = 0;
  size_t failedIndex = 0;
  std::exception_ptr failure;

  // Runs indices until none are left.
  void Drain() {
    const RecordOutputsTo record(log);
    for (size_t i = next++; i < count; i = next++) {
      std::exception_ptr error;
      try {
        (*body)(i);
      } catch (...) {
        error = std::current_exception();
      }
      const std::lock_guard<std::mutex> lock(mutex);
      if (error && (!failure || i < failedIndex)) {
        failure = error;
        failedIndex = i;
      }
      if (++done == count) finished.notify_all();
    }
  }
};

}  // namespace

BuildPool::BuildPool(unsigned threads) {
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

BuildPool::~BuildPool() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void BuildPool::Submit(std::function<void()> job) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void BuildPool::Work() {
  tPool = this;
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

void ParallelFor(size_t count, const std::function<void(size_t)>& body) {
  if (count == 0) return;
  BuildPool* pool = tPool;
  if (pool == nullptr && count > 1 && std::thread::hardware_concurrency() > 1) {
    // Called outside a build (a test, a benchmark, a preview): a pool for this call alone.
    BuildPool own(0);
    struct Restore {
      BuildPool* saved = tPool;
      ~Restore() { tPool = saved; }
    } restore;
    tPool = &own;
    ParallelFor(count, body);
    return;
  }
  if (pool == nullptr || pool->Threads() < 2 || count == 1) {
    for (size_t i = 0; i < count; ++i) body(i);
    return;
  }
  auto batch = std::make_shared<Batch>();
  batch->body = &body;
  batch->log = CurrentOutputLog();
  batch->count = count;
  // A helper that starts after the caller has taken the last index finds nothing to do; the batch
  // lives on in it until then, while body is only touched for indices still to run.
  const size_t helpers = std::min<size_t>(count - 1, pool->Threads() - 1);
  for (size_t h = 0; h < helpers; ++h) pool->Submit([batch] { batch->Drain(); });
  batch->Drain();
  std::unique_lock<std::mutex> lock(batch->mutex);
  batch->finished.wait(lock, [&] { return batch->done == count; });
  if (batch->failure) std::rethrow_exception(batch->failure);
}

}  // namespace orbane
