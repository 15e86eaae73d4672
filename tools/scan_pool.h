// The scan's work over the machine's cores: jobs are handed in in the walk's order, run on worker
// threads, and their results delivered on the calling thread in that same order, so that what a
// scan writes does not depend on how many cores ran it. Jobs go to the workers a few at a time
// (a worker wakes once for several small programs), and at most a few batches per worker wait
// at once, so that memory does not grow with the collection.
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

  // jobs <= 1: each job runs at once on the caller's thread. batch: how many jobs a worker
  // takes at once.
  explicit ScanPool(int jobs, int batch = 4);
  ~ScanPool();
  ScanPool(const ScanPool&) = delete;
  ScanPool& operator=(const ScanPool&) = delete;

  void submit(Job job, Deliver deliver);
  // Delivers everything still waiting; rethrows what a job threw, after the deliveries of the
  // jobs before it.
  void finish();

 private:
  struct Slot {
    std::vector<std::pair<Job, Deliver>> jobs;
    bool started = false, done = false;
    size_t ran = 0;  // the jobs that ended without throwing, before `error`
    std::exception_ptr error;
  };
  void work();
  void send(std::unique_lock<std::mutex>& lock);
  void deliver_front(std::unique_lock<std::mutex>& lock);

  std::mutex mu_;
  std::condition_variable ready_, done_;
  std::deque<std::shared_ptr<Slot>> window_;
  std::shared_ptr<Slot> filling_;  // the batch being gathered, not yet seen by the workers
  size_t max_waiting_, batch_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

// The number of workers a scan runs: `wanted`, or the machine's cores when it is 0.
int scan_jobs(int wanted);

}  // namespace cdtools
