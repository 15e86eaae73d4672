// The faults made on purpose: ZUMBEL_FAULTS read into its settings, and the file layer told how
// many bytes a write or read may move before it fails.
#include "platform/dos/faults.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/dos/alloc.h"

namespace pc {
namespace {

// A full_drive of -1 means no drive is full, as drives count from 0 for A:.
struct Faults {
  bool write_limit = false;
  unsigned long long write_left = 0;
  int full_drive = -1;
  long read_at = 0;
};
Faults g;

// Only digits pass, so a sign or a blank is refused. With at most 12 of them strtoull cannot
// overflow. *out is written on success alone.
bool number(const std::string& s, unsigned long long* out) {
  if (s.empty() || s.size() > 12) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  *out = std::strtoull(s.c_str(), nullptr, 10);
  return true;
}

}  // namespace

bool g_fault_read_cut = false;

void faults_clear() {
  g = Faults{};
  g_fault_read_cut = false;
  alloc_fail_after(0, 0);
}

// Each call starts from no faults, and a refused item clears those set before it, so a list takes
// effect whole or not at all. An empty list is accepted.
bool faults_configure(const std::string& spec, std::string* why) {
  faults_clear();
  size_t b = 0;
  while (b <= spec.size()) {
    size_t e = spec.find(',', b);
    if (e == std::string::npos) e = spec.size();
    const std::string item = spec.substr(b, e - b);
    // After the last item this is one past the end, which stops the loop.
    b = e + 1;
    if (item.empty()) continue;
    const size_t eq = item.find('=');
    const std::string name = item.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
    unsigned long long n = 0;
    if (name == "write-fails-after" && number(value, &n)) {
      g.write_limit = true;
      g.write_left = n;
    } else if (name == "disk-full" && value.size() == 1 &&
               std::isalpha(static_cast<unsigned char>(value[0]))) {
      g.full_drive = std::toupper(static_cast<unsigned char>(value[0])) - 'A';
    } else if (name == "short-read" && number(value, &n)) {
      g_fault_read_cut = true;
      g.read_at = static_cast<long>(n);
    } else if (name == "alloc-fails-at" && number(value, &n) && n >= 1 && n < 1000000000) {
      // The bound on n keeps n - 1 within an int; alloc-fails-at=3 passes 2.
      alloc_fail_after(static_cast<int>(n - 1), 1);
    } else {
      *why = "'" + item +
             "' is not a fault (write-fails-after=N, disk-full=L, short-read=N, "
             "alloc-fails-at=N)";
      faults_clear();
      return false;
    }
  }
  return true;
}

// A full drive is checked first and uses up none of the shared count. With write-fails-after=10, a
// write of 6 leaves 4; the next write of 6 may move 4 and gets EIO, and later ones may move
// nothing.
size_t fault_write_allowed(int drive, size_t n, int* error) {
  *error = 0;
  if (drive == g.full_drive) {
    *error = ENOSPC;
    return 0;
  }
  if (!g.write_limit) return n;
  if (n <= g.write_left) {
    g.write_left -= n;
    return n;
  }
  *error = EIO;
  const size_t part = static_cast<size_t>(g.write_left);
  g.write_left = 0;
  return part;
}

// With short-read=100, position 30 has 70 bytes left and position 100 none. SIZE_MAX leaves a
// caller's std::min without effect.
size_t fault_read_left(long pos) {
  if (!g_fault_read_cut) return SIZE_MAX;
  return pos >= g.read_at ? 0 : static_cast<size_t>(g.read_at - pos);
}

}  // namespace pc
