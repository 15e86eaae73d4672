// The scan's work over the machine's cores: jobs are handed in in the walk's order, run on worker
// threads, and their results delivered on the calling thread in that same order, so that what a
// scan writes does not depend on how many cores ran it. At most a few jobs per worker wait at
// once, so that memory does not grow with the collection.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace cdtools {

class ScanPool {
 public:
  using Job = std::function<void()>;      // runs on a worker
  using Deliver = std::function<void()>;  // then runs on the caller's thread, in order

  // jobs <= 1: each job runs at once on the caller's thread.
  explicit ScanPool(int jobs);
  ~ScanPool();
  ScanPool(const ScanPool&) = delete;
  ScanPool& operator=(const ScanPool&) = delete;

  void submit(Job job, Deliver deliver);
  // Delivers everything still waiting; rethrows what a job threw, in order.
  void finish();

 private:
  struct Slot {
    Job job;
    Deliver deliver;
    bool started = false, done = false;
    std::exception_ptr error;
  };
  void work();
  void deliver_front(std::unique_lock<std::mutex>& lock);

  std::mutex mu_;
  std::condition_variable ready_, done_;
  std::deque<std::shared_ptr<Slot>> window_;
  size_t max_waiting_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

// The number of workers a scan runs: `wanted`, or the machine's cores when it is 0.
int scan_jobs(int wanted);

}  // namespace cdtools
