// zumbel-cd's ARJ reader (tools/arj_format.h) on the bytes as they are: every member's header
// read and its bytes unpacked, which must come to the member's size exactly when it succeeds,
// and never pass it.
#include <cstdint>
#include <vector>

#include "tools/arj_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly its size: a read past it is one past the allocation.
  const std::vector<uint8_t> bytes(data, data + size);
  try {
    cdtools::arj::Reader r(bytes.data(), bytes.size());
    cdtools::arj::Member m;
    for (int members = 0; r.next(m) && members < 1000; ++members) {
      uint64_t got = 0;
      try {
        r.unpack(m, [&](const uint8_t* p, size_t n) {
          if (n == 0 || n > 32768) __builtin_trap();
          got += n;
          if (got > m.size) __builtin_trap();
          // A few bytes can say gigabytes (the caps stop those in zumbel-cd): enough is seen.
          if (got > (4u << 20)) throw cdtools::Error("enough");
          volatile uint8_t first = p[0], last = p[n - 1];
          (void)first, (void)last;
        });
      } catch (const cdtools::Error&) {
        continue;  // the next member's header is read all the same
      }
      if (m.type == cdtools::arj::Type::File && got != m.size) __builtin_trap();
    }
  } catch (const cdtools::Error&) {
  }
  return 0;
}
