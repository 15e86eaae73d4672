#include "platform/devices/fresh_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace pc {

FreshMemory::FreshMemory(size_t bytes) {
  if (bytes == 0) {
    static uint8_t empty;  // a block of no bytes still has an address
    data_ = &empty;
    return;
  }
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return;
  data_ = static_cast<uint8_t*>(p);
  size_ = bytes;
}

FreshMemory::FreshMemory(FreshMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

FreshMemory& FreshMemory::operator=(FreshMemory&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

FreshMemory::~FreshMemory() { release(); }

void FreshMemory::populate(size_t from, size_t n) const {
#ifdef MADV_POPULATE_WRITE
  // Whole pages only; a page cut by either end is left to be faulted in when written.
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t first = (from + page - 1) / page * page;
  const size_t end = std::min(from + n, size_) / page * page;
  // Refused by a kernel before 5.14: then the pages come as they are written, as before.
  if (first < end) madvise(data_ + first, end - first, MADV_POPULATE_WRITE);
#else
  (void)from;
  (void)n;
#endif
}

void FreshMemory::release() {
  if (size_ != 0) munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace pc
