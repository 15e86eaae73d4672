// ARJ's headers and its two compression schemes, over bytes that may be anything: each header's
// size and CRC checked before its fields are read, each Huffman table checked complete before it
// is used, each match checked to lie within what was unpacked, and nothing written past the
// member's size.
#include "tools/arj_format.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace cdtools::arj {

namespace {

constexpr size_t kMaxBasic = 2600;  // the largest basic header the format allows
constexpr size_t kMinFirst = 30;    // the fixed part of a header
enum : uint8_t { kGarbled = 0x01, kVolume = 0x04, kExtFile = 0x08 };
enum : uint8_t {
  kBinary = 0,
  kText = 1,
  kComment = 2,
  kDirectory = 3,
  kVolumeLabel = 4,
  kChapter = 5,
  kUnixSpecial = 6
};

uint16_t le16(const uint8_t* b) { return static_cast<uint16_t>(b[0] | b[1] << 8); }
uint32_t le32(const uint8_t* b) {
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
         static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}
uint32_t crc_of(const uint8_t* b, size_t n, uint32_t crc = 0) {
  return static_cast<uint32_t>(crc32(crc, b, static_cast<uInt>(n)));
}

[[noreturn]] void damaged(size_t at, const std::string& what) {
  throw Error("damaged at offset " + std::to_string(at) + ": " + what);
}

// A basic header at `at` whose size and CRC hold; 0 for the end mark, npos for none there.
size_t basic_size(const uint8_t* p, size_t n, size_t at) {
  if (at > n || n - at < 4 || p[at] != 0x60 || p[at + 1] != 0xEA) return std::string::npos;
  const size_t size = le16(p + at + 2);
  if (size == 0) return 0;
  if (size < kMinFirst || size > kMaxBasic || n - at - 4 < size + 4) return std::string::npos;
  const uint8_t* b = p + at + 4;
  if (crc_of(b, size) != le32(b + size) || b[0] < kMinFirst || b[0] > size)
    return std::string::npos;
  return size;
}

// Past the extended headers that follow a basic header (each: size, bytes, CRC; size 0 ends
// them). `unix_special` is set when one is the 'U' header naming a link's target.
size_t skip_extended(const uint8_t* p, size_t n, size_t at, bool* names_target) {
  for (;;) {
    if (n - at < 2) damaged(at, "the archive ends inside a header");
    const size_t size = le16(p + at);
    at += 2;
    if (size == 0) return at;
    if (n - at < size + 4) damaged(at, "the archive ends inside an extended header");
    // 'U', two bytes of kind, then the target's name for a link: none for a FIFO or device.
    if (names_target && p[at] == 'U' && size > 3) *names_target = true;
    at += size + 4;
  }
}

// The bits of a member's packed bytes, most significant first; past their end, zeros (a peek
// may look there, a valid stream never takes them).
class Bits {
 public:
  Bits(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  uint32_t peek16() {
    if (have_ < 16) fill();
    return static_cast<uint32_t>(buf_ >> 48);
  }
  void skip(int k) {
    if (have_ < k) fill();
    buf_ <<= k;
    have_ -= k;
  }
  uint32_t get(int k) {
    if (k == 0) return 0;
    if (have_ < k) fill();
    const auto v = static_cast<uint32_t>(buf_ >> (64 - k));
    buf_ <<= k;
    have_ -= k;
    return v;
  }
  // Bytes taken so far (for a damaged stream's offset).
  size_t taken() const { return (pos_ * 8 - static_cast<size_t>(have_)) / 8; }
  bool overrun() const { return pos_ * 8 - static_cast<size_t>(have_) > n_ * 8; }

 private:
  void fill() {
    while (have_ <= 56) {
      const uint64_t b = pos_ < n_ ? p_[pos_] : 0;
      ++pos_;
      buf_ |= b << (56 - have_);
      have_ += 8;
    }
  }
  const uint8_t* p_;
  size_t n_;
  size_t pos_ = 0;
  uint64_t buf_ = 0;
  int have_ = 0;
};

// A canonical Huffman code from its lengths (codes of one length in the order of their
// symbols, shorter codes first), read from the top bits of a 16-bit peek.
class Huffman {
 public:
  static constexpr int kMaxLen = 16;
  static constexpr int kFast = 10;

  // False when the lengths do not make a complete code.
  bool build(const uint8_t* len, int n) {
    single_ = -1;
    std::array<uint32_t, kMaxLen + 1> count{};
    for (int s = 0; s < n; ++s) ++count[len[s]];
    count[0] = 0;
    uint32_t space = 0;
    for (int l = 1; l <= kMaxLen; ++l) space += count[l] << (kMaxLen - l);
    if (space != 1u << kMaxLen) return false;
    std::array<uint32_t, kMaxLen + 2> next{};
    uint32_t code = 0, index = 0;
    for (int l = 1; l <= kMaxLen; ++l) {
      first_code_[l] = code;
      first_index_[l] = index;
      count_[l] = count[l];
      next[l] = index;
      code = (code + count[l]) << 1;
      index += count[l];
    }
    sorted_.assign(index, 0);
    fast_.fill(0);
    for (int s = 0; s < n; ++s) {
      const int l = len[s];
      if (l == 0) continue;
      const uint32_t i = next[l]++;
      sorted_[i] = static_cast<uint16_t>(s);
      if (l <= kFast) {
        const uint32_t c = first_code_[l] + (i - first_index_[l]);
        const uint32_t from = c << (kFast - l), span = 1u << (kFast - l);
        for (uint32_t k = 0; k < span; ++k) fast_[from + k] = static_cast<uint16_t>(s << 4 | l);
      }
    }
    return true;
  }
  // A code of one symbol that takes no bits.
  void only(int symbol) { single_ = symbol; }

  int decode(Bits& bits) const {
    if (single_ >= 0) return single_;
    const uint32_t peek = bits.peek16();
    if (const uint16_t f = fast_[peek >> (kMaxLen - kFast)]; f != 0) {
      bits.skip(f & 15);
      return f >> 4;
    }
    for (int l = kFast + 1; l <= kMaxLen; ++l) {
      const uint32_t c = peek >> (kMaxLen - l);
      if (c - first_code_[l] < count_[l]) {
        bits.skip(l);
        return sorted_[first_index_[l] + c - first_code_[l]];
      }
    }
    return -1;  // unreachable for a complete code
  }

 private:
  int single_ = -1;
  std::array<uint32_t, kMaxLen + 1> first_code_{}, first_index_{}, count_{};
  std::vector<uint16_t> sorted_;
  std::array<uint16_t, 1 << kFast> fast_{};
};

// What a member unpacks to, through a window of the last 64 KB: matches copied within it, the
// bytes handed on in pieces, counted and checked against the member's size, CRC-32 kept.
class Window {
 public:
  static constexpr size_t kSize = 1 << 16, kMask = kSize - 1, kPiece = 1 << 15;

  Window(uint32_t size, const std::function<void(const uint8_t*, size_t)>& out)
      : size_(size), out_(out), w_(kSize) {}

  bool full() const { return pos_ >= size_; }
  // False when the byte would pass the member's size.
  bool put(uint8_t b) {
    if (pos_ >= size_) return false;
    w_[pos_++ & kMask] = b;
    return true;
  }
  // False when the match reaches before the member's start or past its size.
  bool copy(uint32_t distance, uint32_t length) {
    if (distance == 0 || distance > pos_ || distance > kSize || length > size_ - pos_) return false;
    for (uint32_t i = 0; i < length; ++i, ++pos_) w_[pos_ & kMask] = w_[(pos_ - distance) & kMask];
    return true;
  }
  // Hands on what has gathered once it makes a piece (kPiece bytes: a match or more fits behind
  // it, so that nothing unsent is overwritten).
  void flush(bool all = false) {
    while (pos_ - sent_ >= kPiece || (all && pos_ > sent_)) {
      const size_t from = sent_ & kMask;
      const size_t n = std::min<uint64_t>({pos_ - sent_, kPiece, kSize - from});
      crc_ = crc_of(w_.data() + from, n, crc_);
      out_(w_.data() + from, n);
      sent_ += n;
    }
  }
  uint32_t crc() const { return crc_; }

 private:
  uint64_t pos_ = 0, sent_ = 0;
  uint32_t size_;
  uint32_t crc_ = 0;
  const std::function<void(const uint8_t*, size_t)>& out_;
  std::vector<uint8_t> w_;
};

// Methods 1 to 3: blocks, each with its symbol count and three code tables (the lengths' code,
// the literal-and-length code, the distance code), then its symbols.
class Lzh {
 public:
  static constexpr int kNC = 510;  // 256 literals, match lengths 3 to 256
  static constexpr int kNP = 17;   // distance classes
  static constexpr int kNT = 19;   // the lengths' code
  static constexpr int kCBits = 9, kPBits = 5, kTBits = 5;

  Lzh(const uint8_t* p, size_t n, size_t at) : bits_(p, n), at_(at) {}

  void run(Window& w) {
    uint32_t left = 0;  // symbols left in the block
    while (!w.full()) {
      if (left == 0) {
        left = bits_.get(16);
        if (left == 0) fail("a block of no symbols");
        read_lengths(t_, kNT, kTBits, 3);
        read_c_lengths();
        read_lengths(p_, kNP, kPBits, -1);
      }
      --left;
      const int c = symbol(c_);
      if (c < 256) {
        if (!w.put(static_cast<uint8_t>(c))) fail("more bytes than its size");
      } else {
        const uint32_t length = static_cast<uint32_t>(c - 253);
        int k = symbol(p_);
        const uint32_t d = k == 0 ? 0 : (1u << (k - 1)) + bits_.get(k - 1);
        if (!w.copy(d + 1, length)) fail("a match outside what was unpacked");
      }
      if (bits_.overrun()) fail("its packed bytes end early");
      w.flush();
    }
  }

 private:
  [[noreturn]] void fail(const std::string& what) const { damaged(at_ + bits_.taken(), what); }

  int symbol(const Huffman& h) {
    const int s = h.decode(bits_);
    if (s < 0) fail("a code not in its table");
    return s;
  }

  // The lengths' code (and the distances'): n lengths of 3 bits, 7 meaning 7 plus a run of ones;
  // after the `special`th, two bits of zeros to skip.
  void read_lengths(Huffman& h, int nn, int nbits, int special) {
    const int n = static_cast<int>(bits_.get(nbits));
    if (n == 0) {
      const int c = static_cast<int>(bits_.get(nbits));
      if (c >= nn) fail("a code table's one symbol out of range");
      h.only(c);
      return;
    }
    if (n > nn) fail("a code table longer than its alphabet");
    std::array<uint8_t, kNT> len{};
    int i = 0;
    while (i < n) {
      int c = static_cast<int>(bits_.get(3));
      if (c == 7)
        while (bits_.get(1) == 1)
          if (++c > Huffman::kMaxLen) fail("a code longer than 16 bits");
      len[static_cast<size_t>(i++)] = static_cast<uint8_t>(c);
      if (i == special) {
        const int zeros = static_cast<int>(bits_.get(2));
        if (i + zeros > nn) fail("a run of zeros past its table");
        i += zeros;
      }
    }
    if (!h.build(len.data(), nn)) fail("an incomplete code table");
  }

  void read_c_lengths() {
    const int n = static_cast<int>(bits_.get(kCBits));
    if (n == 0) {
      const int c = static_cast<int>(bits_.get(kCBits));
      if (c >= kNC) fail("a code table's one symbol out of range");
      c_.only(c);
      return;
    }
    if (n > kNC) fail("a code table longer than its alphabet");
    std::array<uint8_t, kNC> len{};
    int i = 0;
    while (i < n) {
      const int c = symbol(t_);
      if (c <= 2) {
        const int zeros = c == 0   ? 1
                          : c == 1 ? static_cast<int>(bits_.get(4)) + 3
                                   : static_cast<int>(bits_.get(kCBits)) + 20;
        if (i + zeros > kNC) fail("a run of zeros past its table");
        i += zeros;
      } else {
        if (c - 2 > Huffman::kMaxLen) fail("a code longer than 16 bits");
        len[static_cast<size_t>(i++)] = static_cast<uint8_t>(c - 2);
      }
    }
    if (!c_.build(len.data(), kNC)) fail("an incomplete code table");
  }

  Bits bits_;
  size_t at_;
  Huffman t_, c_, p_;
};

// Method 4: a literal or a match, each length and distance a run of ones that picks its range
// and then that many bits.
void fastest(const uint8_t* p, size_t n, size_t at, Window& w) {
  Bits bits(p, n);
  auto ranged = [&bits](int from, int to) {
    uint32_t plus = 0, power = 1u << from;
    int width = from;
    for (; width < to; ++width) {
      if (bits.get(1) == 0) break;
      plus += power;
      power <<= 1;
    }
    return plus + bits.get(width);
  };
  while (!w.full()) {
    const uint32_t c = ranged(0, 7);
    bool ok = true;
    if (c == 0)
      ok = w.put(static_cast<uint8_t>(bits.get(8)));
    else
      ok = w.copy(ranged(9, 13) + 1, c + 2);
    if (!ok) damaged(at + bits.taken(), "a match outside what was unpacked");
    if (bits.overrun()) damaged(at + bits.taken(), "its packed bytes end early");
    w.flush();
  }
}

}  // namespace

size_t find_main_header(const uint8_t* p, size_t n, size_t window) {
  auto main_at = [&](size_t at) {
    const size_t size = basic_size(p, n, at);
    return size != 0 && size != std::string::npos && p[at + 4 + 6] == kComment;
  };
  if (main_at(0)) return 0;
  const bool stub = n >= 4 && ((p[0] == 'M' && p[1] == 'Z') ||
                               (p[0] == 0x7F && p[1] == 'E' && p[2] == 'L' && p[3] == 'F'));
  if (!stub) return std::string::npos;
  const size_t end = std::min(n, window);
  for (size_t at = 1; at + 1 < end; ++at) {
    const void* hit = std::memchr(p + at, 0x60, end - 1 - at);
    if (!hit) break;
    at = static_cast<size_t>(static_cast<const uint8_t*>(hit) - p);
    if (main_at(at)) return at;
  }
  return std::string::npos;
}

Reader::Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {
  const size_t at = find_main_header(p, n);
  if (at == std::string::npos) throw Error("damaged or not an archive (no ARJ header found)");
  const size_t size = le16(p + at + 2);
  if (p[at + 4 + 4] & kVolume)
    throw Error("one volume of a multi-volume archive (the others are needed; not read)");
  at_ = skip_extended(p, n, at + 4 + size + 4, nullptr);
}

bool Reader::next(Member& m) {
  const size_t at = at_;
  const size_t size = basic_size(p_, n_, at);
  if (size == std::string::npos) {
    if (at >= n_) damaged(at, "the archive ends without its end mark");
    damaged(at, "no member's header where one should be");
  }
  if (size == 0) return false;
  const uint8_t* b = p_ + at + 4;
  const uint8_t flags = b[4], type = b[6];
  m = Member{};
  const size_t first = b[0];
  size_t name_end = first;
  while (name_end < size && b[name_end] != 0) ++name_end;
  if (name_end == size) damaged(at, "a member's name without its end");
  m.name.assign(reinterpret_cast<const char*>(b + first), name_end - first);
  if (flags & (kVolume | kExtFile))
    throw Error("one volume of a multi-volume archive (" + m.name +
                " goes on in another; not read)");
  m.encrypted = flags & kGarbled;
  m.method = b[5];
  m.packed = le32(b + 12);
  m.size = le32(b + 16);
  m.crc = le32(b + 20);
  switch (type) {
    case kBinary:
    case kText: m.type = Type::File; break;
    case kDirectory: m.type = Type::Dir; break;
    case kVolumeLabel:
    case kChapter: m.type = Type::Label; break;
    default: m.type = Type::Special; break;
  }
  bool target = false;
  m.data = skip_extended(p_, n_, at + 4 + size + 4, &target);
  m.link = m.type == Type::Special && target;
  if (n_ - m.data < m.packed) damaged(m.data, "the archive ends inside " + m.name);
  at_ = m.data + m.packed;
  return true;
}

void Reader::unpack(const Member& m, const std::function<void(const uint8_t*, size_t)>& out) const {
  if (m.type != Type::File) return;
  if (m.encrypted) throw Error("encrypted (" + m.name + ")");
  if (m.method > 4)
    throw Error("unsupported compression method " + std::to_string(m.method) + " (" + m.name + ")");
  const uint8_t* data = p_ + m.data;
  uint32_t crc = 0;
  if (m.method == 0) {
    if (m.packed != m.size) damaged(m.data, m.name + " stored in other than its size");
    for (size_t done = 0; done < m.size;) {
      const size_t k = std::min<size_t>(m.size - done, Window::kPiece);
      crc = crc_of(data + done, k, crc);
      out(data + done, k);
      done += k;
    }
  } else {
    Window w(m.size, out);
    if (m.method == 4)
      fastest(data, m.packed, m.data, w);
    else
      Lzh(data, m.packed, m.data).run(w);
    w.flush(true);
    crc = w.crc();
  }
  if (crc != m.crc) damaged(m.data, m.name + "'s CRC-32 does not match its bytes");
}

}  // namespace cdtools::arj
