// A host that refuses to let files grow past a size (RLIMIT_FSIZE), for the tests of writes the
// host stops part-way; and standard error caught in a pipe, which no such limit reaches (the
// usual capture writes to a file, and would be cut short by it).
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace testing_support {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit l{bytes, old_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &l);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_;
};

// For short outputs only: the pipe is read once, at the end.
class StderrPipe {
 public:
  StderrPipe() {
    std::fflush(stderr);
    saved_ = ::dup(2);
    if (::pipe(fds_) == 0) ::dup2(fds_[1], 2);
  }
  ~StderrPipe() { take(); }
  std::string take() {
    if (saved_ < 0) return text_;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
    ::close(fds_[1]);
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds_[0], buf, sizeof buf)) > 0) text_.append(buf, static_cast<size_t>(n));
    ::close(fds_[0]);
    return text_;
  }
  StderrPipe(const StderrPipe&) = delete;
  StderrPipe& operator=(const StderrPipe&) = delete;

 private:
  int saved_ = -1;
  int fds_[2] = {-1, -1};
  std::string text_;
};

}  // namespace testing_support
