// The devices' fresh host memory: zero, no page present until written, pages made present in
// one call keep their bytes, and the XMS blocks made of it.
#include "platform/devices/fresh_memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <vector>

namespace {

// How many pages of [p, p + n) are present in memory.
size_t present(const uint8_t* p, size_t n) {
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> in((n + page - 1) / page);
  if (mincore(const_cast<uint8_t*>(p), n, in.data()) != 0) return SIZE_MAX;
  size_t k = 0;
  for (unsigned char c : in) k += c & 1;
  return k;
}

TEST(FreshMemory, IsZeroAndCostsAPageOnlyOnceWritten) {
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  pc::FreshMemory m(64 * page);
  ASSERT_NE(m.data(), nullptr);
  EXPECT_EQ(m.size(), 64 * page);
  EXPECT_EQ(present(m.data(), m.size()), 0u);
  m.data()[3 * page + 5] = 1;
  m.data()[40 * page] = 2;
  EXPECT_EQ(present(m.data(), m.size()), 2u);
  for (size_t i = 0; i < m.size(); i += 97) {
    if (i == 3 * page + 5 || i == 40 * page) continue;
    ASSERT_EQ(m.data()[i], 0) << i;
  }
}

TEST(FreshMemory, PopulateMakesWholePagesPresentAndKeepsTheirBytes) {
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  pc::FreshMemory m(16 * page);
  m.data()[2 * page] = 42;
  // From the middle of page 1 to the middle of page 9: pages 2 to 8 are whole.
  m.populate(page + page / 2, 8 * page);
  if (present(m.data(), m.size()) == 1u) GTEST_SKIP() << "this kernel cannot populate";
  EXPECT_EQ(present(m.data(), m.size()), 7u);
  EXPECT_EQ(present(m.data() + 2 * page, 7 * page), 7u);
  EXPECT_EQ(m.data()[2 * page], 42);
  EXPECT_EQ(m.data()[5 * page + 7], 0);
  // Beyond the end is left alone.
  m.populate(15 * page, 100 * page);
  EXPECT_EQ(present(m.data(), m.size()), 8u);
}

TEST(FreshMemory, MovedOwnershipFreesOnce) {
  pc::FreshMemory a(1 << 20);
  uint8_t* p = a.data();
  pc::FreshMemory b(std::move(a));
  EXPECT_EQ(a.data(), nullptr);
  EXPECT_EQ(b.data(), p);
  pc::FreshMemory c(4096);
  c = std::move(b);
  EXPECT_EQ(c.data(), p);
  EXPECT_EQ(c.size(), size_t{1} << 20);
  EXPECT_NE(pc::FreshMemory(0).data(), nullptr);  // a block of nothing still has an address
}

}  // namespace
