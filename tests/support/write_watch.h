// Every store to one byte, seen as it happens: a hardware write breakpoint on the byte (a perf
// event of this thread), whose synchronous SIGTRAP after each store notes the value the byte
// then holds. A test of what a routine stores on its way, which the memory it leaves at the end
// cannot show (a store that later stores cover up).
#pragma once

#include <fcntl.h>
#include <linux/hw_breakpoint.h>
#include <linux/perf_event.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace testing_support {

class WriteWatch {
 public:
  // Watches the byte at; available() is false where the system allows no breakpoints (perf
  // events closed to the user, or a container's filter).
  explicit WriteWatch(const volatile uint8_t* at) : at_(at) {
    perf_event_attr a;
    std::memset(&a, 0, sizeof a);
    a.size = sizeof a;
    a.type = PERF_TYPE_BREAKPOINT;
    a.bp_type = HW_BREAKPOINT_W;
    a.bp_addr = reinterpret_cast<uintptr_t>(at);
    a.bp_len = HW_BREAKPOINT_LEN_1;
    a.sample_period = 1;
    a.disabled = 1;
    a.exclude_kernel = 1;
    a.exclude_hv = 1;
    a.remove_on_exec = 1;
    a.sigtrap = 1;
    struct sigaction s;
    std::memset(&s, 0, sizeof s);
    s.sa_sigaction = on_trap;
    s.sa_flags = SA_SIGINFO;
    sigemptyset(&s.sa_mask);
    sigaction(SIGTRAP, &s, &old_);
    fd_ = static_cast<int>(syscall(SYS_perf_event_open, &a, 0, -1, -1, PERF_FLAG_FD_CLOEXEC));
  }
  ~WriteWatch() {
    stop();
    if (fd_ >= 0) close(fd_);
    sigaction(SIGTRAP, &old_, nullptr);
  }
  WriteWatch(const WriteWatch&) = delete;
  WriteWatch& operator=(const WriteWatch&) = delete;

  bool available() const { return fd_ >= 0; }
  void start() {
    seen_.clear();
    seen_.reserve(4096);
    active_ = this;
    if (fd_ >= 0) ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
  }
  void stop() {
    if (fd_ >= 0) ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
    if (active_ == this) active_ = nullptr;
  }
  // The value the byte held after each store to it since start(), in order.
  const std::vector<uint8_t>& seen() const { return seen_; }

 private:
  static void on_trap(int, siginfo_t*, void*) {
    WriteWatch* w = active_;
    if (w && w->seen_.size() < w->seen_.capacity())
      w->seen_.push_back(static_cast<uint8_t>(*w->at_));
  }

  const volatile uint8_t* at_;
  int fd_ = -1;
  struct sigaction old_;
  std::vector<uint8_t> seen_;
  static inline WriteWatch* active_ = nullptr;
};

}  // namespace testing_support
