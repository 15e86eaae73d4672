// Zeroed host memory straight from the system, for the devices' large stores (the card's
// memory, the XMS blocks): no page of it is written here, so a page costs the host nothing
// until the program writes it. On this machine class a page's first write costs some 2.5 us,
// and writing the zeros up front was a fifth of the start-up.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

class FreshMemory {
 public:
  FreshMemory() = default;
  // `bytes` zeroed bytes; empty (data() null) when the host has no memory for them.
  explicit FreshMemory(size_t bytes);
  FreshMemory(FreshMemory&& other) noexcept;
  FreshMemory& operator=(FreshMemory&& other) noexcept;
  FreshMemory(const FreshMemory&) = delete;
  FreshMemory& operator=(const FreshMemory&) = delete;
  ~FreshMemory();

  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  // Makes the pages of bytes [from, from + n) present now, in one call: writing them one by
  // one faults each page in on its own, at about one and a half times the cost. Their bytes
  // are left as they are.
  void populate(size_t from, size_t n) const;

 private:
  void release();
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace pc
