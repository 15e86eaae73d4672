// The scan's pool: worker threads taking batches of jobs in order, a bounded number waiting at
// once, and each result delivered on the calling thread in the order its job came.
#include "tools/scan_pool.h"

namespace cdtools {

ScanPool::ScanPool(int jobs, int batch)
    : max_waiting_(static_cast<size_t>(jobs > 1 ? jobs * 2 : 1)),
      batch_(static_cast<size_t>(batch > 1 ? batch : 1)) {
  if (jobs > 1)
    for (int i = 0; i < jobs; ++i) workers_.emplace_back([this] { work(); });
}

ScanPool::~ScanPool() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void ScanPool::work() {
  std::unique_lock<std::mutex> lock(mu_);
  for (;;) {
    std::shared_ptr<Slot> slot;
    ready_.wait(lock, [&] {
      if (stopping_) return true;
      for (auto& s : window_)
        if (!s->started) return slot = s, true;
      return false;
    });
    if (stopping_) return;
    slot->started = true;
    lock.unlock();
    try {
      for (auto& [job, deliver] : slot->jobs) {
        job();
        ++slot->ran;
      }
    } catch (...) {
      slot->error = std::current_exception();
    }
    lock.lock();
    slot->done = true;
    done_.notify_all();
  }
}

void ScanPool::deliver_front(std::unique_lock<std::mutex>& lock) {
  done_.wait(lock, [&] { return window_.front()->done; });
  std::shared_ptr<Slot> slot = window_.front();
  window_.pop_front();
  lock.unlock();
  for (size_t i = 0; i < slot->ran; ++i) slot->jobs[i].second();
  if (slot->error) std::rethrow_exception(slot->error);
  lock.lock();
}

// The batch gathered goes to the workers, once there is room for it.
void ScanPool::send(std::unique_lock<std::mutex>& lock) {
  while (window_.size() >= max_waiting_) deliver_front(lock);
  window_.push_back(std::move(filling_));
  filling_.reset();
  ready_.notify_one();
}

void ScanPool::submit(Job job, Deliver deliver) {
  if (workers_.empty()) {
    job();
    deliver();
    return;
  }
  std::unique_lock<std::mutex> lock(mu_);
  if (!filling_) filling_ = std::make_shared<Slot>();
  filling_->jobs.emplace_back(std::move(job), std::move(deliver));
  if (filling_->jobs.size() >= batch_) send(lock);
  // What is done already goes out now: the progress line and the disk keep up with the walk.
  while (!window_.empty() && window_.front()->done) deliver_front(lock);
}

void ScanPool::finish() {
  std::unique_lock<std::mutex> lock(mu_);
  if (filling_) send(lock);
  while (!window_.empty()) deliver_front(lock);
}

int scan_jobs(int wanted) {
  if (wanted > 0) return wanted;
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

}  // namespace cdtools
